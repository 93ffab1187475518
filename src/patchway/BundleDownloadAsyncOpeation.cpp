#include "patchway/BundleDownloadAsyncOpeation.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "patchway/Bundle.h"
#include "patchway/BundleManifest.h"
#include "patchway/BundleStore.h"
#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {

BundleDownloadAsyncOpeation::BundleDownloadAsyncOpeation(std::string downloadURL, std::shared_ptr<Bundle> bundle,
                                                         std::shared_ptr<BundleManifest> localManifest)
    : m_localManifest(std::move(localManifest)), m_downloadBundle(std::move(bundle)) {
  // The name becomes a path in the bundle folder; one that cannot lie there is never fetched.
  if (auto refused = BundleStore::CheckName(m_downloadBundle ? m_downloadBundle->BundleName : std::nullopt)) {
    m_isDone = true;
    m_error = std::move(refused);
    return;
  }
  std::filesystem::path target;
  try {
    target = BundleStore::PathOf(*m_downloadBundle->BundleName);
  } catch (const std::exception& error) {
    m_isDone = true;
    m_error = std::string("cannot store bundle: ") + error.what();
    return;
  }
  // The body streams into a temporary beside its file; the background write puts it in place.
  m_downloadReq = platform::WebRequest::get(
      std::move(downloadURL), std::make_unique<BundleStore::StreamedWrite>(std::move(target), BundleStore::ReserveNumbers(1)));
  m_downloadReq->setBodyLimit(BundleStore::BodyLimit(*m_downloadBundle));
  m_downloadReq->send();
}

BundleDownloadAsyncOpeation::~BundleDownloadAsyncOpeation() { PatchwayX::ForgetPrepareTask(this); }

void BundleDownloadAsyncOpeation::Do() {
  if (!m_downloadReq) return;  // refused before sending: stays failed
  m_isDone = m_downloadReq->isDone();
  if (m_downloadReq->result() == platform::WebResult::Success) {
    m_error.reset();
  } else if (m_isDone) {
    m_error = m_downloadReq->error();
  } else {
    m_error.reset();  // a running request reports no error text
  }
}

bool BundleDownloadAsyncOpeation::keepWaiting() {
  if (m_waitOver) return false;
  Do();
  if (!m_isDone && !m_error) return true;
  if (m_downloadReq && m_downloadReq->result() == platform::WebResult::Success) {
    if (!PatchwayX::PrepareFile(*this)) return true;
  }
  // The wait is over: nothing of this operation runs any more; let the body go.
  m_waitOver = true;
  if (m_downloadReq) {
    m_finalBytes = m_downloadReq->downloadedBytes();
    m_downloadReq.reset();
  }
  return false;
}

std::uint64_t BundleDownloadAsyncOpeation::downloadingBytes() const {
  return m_downloadReq ? m_downloadReq->downloadedBytes() : m_finalBytes;
}

void BundleDownloadAsyncOpeation::Cancel() {
  if (m_isDone) return;
  if (m_downloadReq) m_downloadReq->abort();
  m_isDone = true;
  m_error = "Canceled";
}

}  // namespace Patchway::Runtime
