#include "patchway/ManifestWriteBehind.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "patchway/Bundle.h"
#include "patchway/BundleManifest.h"
#include "patchway/BundleStore.h"
#include "patchway/PatchwayX.h"
#include "platform/io/Files.h"
#include "platform/thread/ThreadPool.h"

namespace Patchway::Runtime {

namespace {

std::atomic<std::uint64_t> g_writesDone{0};
constexpr std::chrono::steady_clock::duration kLongestPause = std::chrono::milliseconds(500);

}  // namespace

struct ManifestWriteBehind::State {
  std::shared_ptr<BundleManifest> manifest;  // changed only under the manifest lock
  std::filesystem::path folder;

  mutable std::mutex mutex;  // guards the members below
  std::vector<std::shared_ptr<Bundle>> records;
  std::vector<std::filesystem::path> stored;  // the records' files, not yet flushed
  std::optional<std::optional<std::string>> version;
  bool writing = false;  // a pool thread owns the drain
  std::optional<std::string> failure;
  // No write starts before this: manifest rewrites take at most a quarter of the time, so
  // rewriting a large manifest cannot crowd out the downloads' own disk writes.
  std::chrono::steady_clock::time_point notBefore{};

  // Applies what is waiting and writes, until nothing waits any more. Pool thread.
  void Drain() {
    for (;;) {
      std::chrono::steady_clock::time_point start;
      {
        std::lock_guard lock(mutex);
        start = notBefore;
      }
      std::this_thread::sleep_until(start);
      std::vector<std::shared_ptr<Bundle>> batch;
      std::vector<std::filesystem::path> files;
      std::optional<std::optional<std::string>> newVersion;
      {
        std::lock_guard lock(mutex);
        if (records.empty() && !version) {
          writing = false;
          return;
        }
        batch.swap(records);
        files.swap(stored);
        newVersion.swap(version);
      }
      std::optional<std::string> error;
      try {
        BundleStore::Flush(files);
        start = std::chrono::steady_clock::now();  // the rewrite is the cost to bound, not the flush
        std::lock_guard lock(PatchwayX::ManifestLock());
        for (const auto& bundle : batch) manifest->UpdateBundleData(bundle);
        if (newVersion) manifest->Version = *newVersion;
        if (!platform::Files::createFolders(folder)) throw platform::FileError("cannot create the folder " + folder.string());
        manifest->WriteToFile(folder / "PatchManifest.json");
        g_writesDone.fetch_add(1, std::memory_order_relaxed);
      } catch (const std::exception& failed) {
        error = failed.what();
      }
      const auto took = std::chrono::steady_clock::now() - start;
      std::lock_guard lock(mutex);
      if (error && !failure) failure = std::move(error);
      notBefore = std::chrono::steady_clock::now() + std::min<std::chrono::steady_clock::duration>(3 * took, kLongestPause);
    }
  }
};

ManifestWriteBehind::ManifestWriteBehind(std::shared_ptr<BundleManifest> manifest, std::filesystem::path folder)
    : m_state(std::make_shared<State>()) {
  m_state->manifest = std::move(manifest);
  m_state->folder = std::move(folder);
}

ManifestWriteBehind::~ManifestWriteBehind() = default;

void ManifestWriteBehind::Record(std::shared_ptr<Bundle> bundle, std::filesystem::path file) {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->records.push_back(std::move(bundle));
    m_state->stored.push_back(std::move(file));
  }
  Schedule();
}

void ManifestWriteBehind::SetVersion(std::optional<std::string> version) {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->version = std::move(version);
  }
  Schedule();
}

void ManifestWriteBehind::Schedule() {
  {
    std::lock_guard lock(m_state->mutex);
    if (m_state->writing) return;  // the running drain picks the new work up
    m_state->writing = true;
  }
  platform::ThreadPool::shared().post([state = m_state] { state->Drain(); });
}

std::uint64_t ManifestWriteBehind::WritesDone() { return g_writesDone.load(std::memory_order_relaxed); }

bool ManifestWriteBehind::Idle() const {
  std::lock_guard lock(m_state->mutex);
  return !m_state->writing && m_state->records.empty() && !m_state->version;
}

std::optional<std::string> ManifestWriteBehind::Failure() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->failure;
}

}  // namespace Patchway::Runtime
