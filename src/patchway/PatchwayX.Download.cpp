// PatchwayX, on-demand downloads: making and waiting for BundleDownloadAsyncOpeation, and the
// background write that stores a downloaded bundle and records it in the persisted manifest.
//
// Two locks, never held together: the manifest lock (bundle folder creation, every change of the
// shared local manifest by a writer, every write of "PatchManifest.json") and the pending-table
// lock (m_prepareTasks). The bundle file itself is written outside both.
#include <chrono>
#include <filesystem>
#include <span>
#include <thread>
#include <utility>

#include "patchway/Bundle.h"
#include "patchway/BundleDownloadAsyncOpeation.h"
#include "patchway/BundleManifest.h"
#include "patchway/BundleStore.h"
#include "patchway/DownloadName.h"
#include "patchway/PatchwayX.h"
#include "platform/io/Files.h"
#include "platform/thread/ThreadPool.h"

namespace Patchway::Runtime {

std::mutex PatchwayX::m_prepareTasksLocker;
std::unordered_map<const BundleDownloadAsyncOpeation*, bool> PatchwayX::m_prepareTasks;

namespace {

// Puts the streamed body in place as the bundle file and records the entry, on a pool thread.
// Returns the failure's text, or null.
std::optional<std::string> writeBundle(const BundleDownloadAsyncOpeation& opt, const std::string& folder) {
  if (!opt.m_localManifest) return std::string("no local manifest to record the bundle in");
  auto* write = dynamic_cast<BundleStore::StreamedWrite*>(&opt.m_downloadReq->sink());
  if (write == nullptr) return std::string("no stored body");
  try {
    {
      std::lock_guard lock(PatchwayX::ManifestLock());
      if (!platform::Files::createFolders(folder)) return "cannot create the bundle folder " + folder;
    }
    BundleStore::Flush({write->Temporary()});
    if (auto failure = write->Commit()) return failure;
    {
      std::lock_guard lock(PatchwayX::ManifestLock());
      opt.m_localManifest->UpdateBundleData(opt.m_downloadBundle);
      opt.m_localManifest->WriteToFile(folder + "/PatchManifest.json");
    }
  } catch (const std::exception& error) {
    return "cannot store bundle " + opt.m_downloadBundle->BundleName.value_or("") + ": " + error.what();
  }
  return std::nullopt;
}

}  // namespace

std::string PatchwayX::BundleDownloadUrl(const Bundle& bundle) {
  return s_downloadURL + "/" + HashedDownloadName(bundle.BundleName.value_or(""), bundle.Hash.value_or(""));
}

std::shared_ptr<BundleDownloadAsyncOpeation> PatchwayX::DownloadBundleAsync(const std::shared_ptr<Bundle>& bundle) {
  return std::make_shared<BundleDownloadAsyncOpeation>(BundleDownloadUrl(*bundle), bundle, s_localManifest);
}

bool PatchwayX::DownloadBundle(const std::shared_ptr<Bundle>& bundle) {
  const auto opt = DownloadBundleAsync(bundle);
  // The request runs on the network thread and the write on the pool, so this wait needs no
  // frame to make progress.
  while (opt->keepWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return opt->Success();
}

bool PatchwayX::PrepareFile(BundleDownloadAsyncOpeation& opt) {
  {
    std::lock_guard lock(m_prepareTasksLocker);
    const auto found = m_prepareTasks.find(&opt);
    if (found != m_prepareTasks.end()) {
      if (!found->second) return false;
      m_prepareTasks.erase(found);
      if (opt.m_writeError) opt.m_error = opt.m_writeError;
      return true;
    }
    m_prepareTasks.emplace(&opt, false);
  }
  std::string folder;
  try {
    folder = LocalBundlePath();
  } catch (const std::exception& error) {
    std::lock_guard lock(m_prepareTasksLocker);
    opt.m_writeError = std::string("cannot store bundle: ") + error.what();
    m_prepareTasks[&opt] = true;
    return false;
  }
  // The writer holds the operation until it has marked its entry, so the key stays valid.
  platform::ThreadPool::shared().post([self = opt.shared_from_this(), folder = std::move(folder)] {
        auto failure = writeBundle(*self, folder);
        std::lock_guard lock(m_prepareTasksLocker);
        self->m_writeError = std::move(failure);
        m_prepareTasks[self.get()] = true;
      });
  return false;
}

std::mutex& PatchwayX::ManifestLock() { return m_manifestWriteLocker; }

void PatchwayX::ForgetPrepareTask(const BundleDownloadAsyncOpeation* opt) {
  std::lock_guard lock(m_prepareTasksLocker);
  m_prepareTasks.erase(opt);
}

}  // namespace Patchway::Runtime
