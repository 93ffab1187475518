#include "patchway/BundleDownloadAsyncOpeation.h"

#include <utility>

#include "patchway/Bundle.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {

BundleDownloadAsyncOpeation::BundleDownloadAsyncOpeation(std::string downloadURL, std::shared_ptr<Bundle> bundle,
                                                         std::shared_ptr<BundleManifest> localManifest)
    : m_localManifest(std::move(localManifest)), m_downloadBundle(std::move(bundle)) {
  // The name becomes a path under the bundle folder; one that could leave it is never fetched.
  if (auto refused = CheckBundleName(m_downloadBundle ? m_downloadBundle->BundleName : std::nullopt)) {
    m_isDone = true;
    m_error = std::move(refused);
    return;
  }
  m_downloadReq = platform::WebRequest::get(std::move(downloadURL));
  m_downloadReq->send();
}

BundleDownloadAsyncOpeation::~BundleDownloadAsyncOpeation() { PatchwayX::ForgetPrepareTask(this); }

std::optional<std::string> BundleDownloadAsyncOpeation::CheckBundleName(const std::optional<std::string>& name) {
  if (!name || name->empty()) return std::string("invalid bundle name: the name is empty");
  const std::string& text = *name;
  const auto refuse = [&](std::string_view why) {
    return "invalid bundle name \"" + text + "\": " + std::string(why);
  };
  if (text.find_first_of("/\\") != std::string::npos) return refuse("it holds a path separator");
  if (text.find("..") != std::string::npos || text == ".") return refuse("it holds \"..\" or is \".\"");
  // A drive prefix is a letter and ":" at the start; a ":" elsewhere names a plain file, as
  // the update flow, which stores such bundles, reads it.
  if (text.size() >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
    return refuse("it holds a drive prefix");
  if (text.find('\0') != std::string::npos) return refuse("it holds a NUL character");
  return std::nullopt;
}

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
