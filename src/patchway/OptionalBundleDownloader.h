// OptionalBundleDownloader: the downloader of one group of optional bundles. The bundle manager
// collects the group's entities into it and lets it compute its sizes and state; the downloaded
// code asks for its size and progress, starts, cancels and observes it. The download routine
// runs on the package's routine host and fetches the missing bundles one after the other
// (BundleDownloadAsyncOpeation). Downloaders live in a shared_ptr owned by the manager; the
// routine keeps its downloader alive. Frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHost.h"

namespace Patchway::Runtime {

class ABEntity;
class BundleDownloadAsyncOpeation;

class OptionalBundleDownloader : public std::enable_shared_from_this<OptionalBundleDownloader> {
 public:
  enum class EnumDownloadState : std::int32_t {
    Idle = 0,         // some listed bundle is not present and no download runs
    Downloading = 1,  // the download routine runs
    Complete = 2,     // every listed bundle is present
  };

  // An empty list for the group, state Idle, sizes 0.
  explicit OptionalBundleDownloader(std::string group);
  OptionalBundleDownloader(const OptionalBundleDownloader&) = delete;
  OptionalBundleDownloader& operator=(const OptionalBundleDownloader&) = delete;

  // Appends an entity (the manager: each optional bundle of the group, in manifest order).
  void CollectAB(std::shared_ptr<ABEntity> abEntity);
  // Sum of the manifest sizes of every listed entity.
  std::uint64_t TotalSize() const { return m_totalSize; }
  // Bytes counted as downloaded, plus the running request's bytes while one runs.
  std::uint64_t DownloadedBytes() const;
  void DownloadedBytes(std::uint64_t bytes) { m_downloadedBytes = bytes; }
  EnumDownloadState State() const { return m_state; }
  // Changes the state; OnStateChange is called only when it differs.
  void State(EnumDownloadState state);
  const std::string& Group() const { return m_group; }
  // Starts the download routine; only in Idle.
  void BeginDownload();
  // Stops a running download and cancels its request; back to Idle.
  void CancelDownload();
  // "{0}B" below 1024 bytes, "{0:.00}KB" below 1048576, "{0:.00}MB" from there on.
  static std::string GetByteSizeString(std::uint64_t byteCount);

  // Called after every change of the state.
  std::function<void()> OnStateChange;

  // ---- package-internal ----------------------------------------------------------------
  // Completes the list with the collected entities' direct dependencies, then sizes and state.
  void CalcState();
  const std::vector<std::shared_ptr<ABEntity>>& Entities() const { return entities; }

 private:
  static platform::Routine DownloadFlow(std::shared_ptr<OptionalBundleDownloader> self);
  // Back to Idle after a failure or a cancel: the routine's own operation cleared, nothing current.
  void Abandon();

  std::uint64_t m_totalSize = 0;
  std::uint64_t m_downloadedBytes = 0;
  ABEntity* m_downloadingAB = nullptr;
  EnumDownloadState m_state = EnumDownloadState::Idle;
  std::string m_group;
  std::vector<std::shared_ptr<ABEntity>> entities;
  platform::RoutineHandle m_downloadingFlow;
  // The operation the routine started for m_downloadingAB, when it started one itself.
  std::shared_ptr<BundleDownloadAsyncOpeation> m_ownOperation;
};

}  // namespace Patchway::Runtime
