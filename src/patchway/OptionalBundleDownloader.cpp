/*
 * Sizes a group of bundles and fetches the missing ones one at a time, in a routine that searches
 * the list again after each bundle. The entities' m_isDownloaded flags are the record of what is
 * present, and an entity's abAsyncDownloader is where this routine and other loaders find each
 * other's requests. CalcState has to follow the collecting, since it fills in the sizes and the
 * starting state. A failed or cancelled run goes through Abandon back to Idle, from where
 * BeginDownload can start again and pass over whatever is already flagged.
 */
#include "patchway/OptionalBundleDownloader.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "patchway/ABEntity.h"
#include "patchway/Bundle.h"
#include "patchway/ByteSizeText.h"
#include "patchway/BundleDownloadAsyncOpeation.h"
#include "patchway/PatchwayX.h"
#include "platform/routine/Wait.h"

namespace Patchway::Runtime {
namespace {

std::uint64_t manifestSize(const ABEntity& entity) {
  // A negative size counts as 0: cast directly, -1 would become 18446744073709551615 and swamp the
  // sums.
  const std::int64_t size = entity.m_manifestBundleInfo->Size;
  return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

}  // namespace

OptionalBundleDownloader::OptionalBundleDownloader(std::string group) : m_group(std::move(group)) {}

void OptionalBundleDownloader::CollectAB(std::shared_ptr<ABEntity> abEntity) { entities.push_back(std::move(abEntity)); }

void OptionalBundleDownloader::CalcState() {
  std::vector<std::shared_ptr<ABEntity>> listed;
  // Keeps one entry per entity, compared by address: if A and B both depend on C, the list becomes
  // A, B, C and C's size is summed once.
  const auto add = [&listed](ABEntity* entity) {
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [entity](const std::shared_ptr<ABEntity>& held) { return held.get() == entity; });
    if (!known) listed.push_back(entity->shared_from_this());
  };
  for (const auto& collected : entities) add(collected.get());
  // Runs after the collected entities are in, so they keep their order at the front. Dependencies
  // of dependencies are not followed.
  for (const auto& collected : entities) {
    for (ABEntity* dependency : collected->m_dependencyAB) add(dependency);
  }
  entities = std::move(listed);

  for (const auto& entity : entities) {
    m_totalSize += manifestSize(*entity);
    if (entity->m_isDownloaded) m_downloadedBytes += manifestSize(*entity);
  }
  // An empty list, or one whose sizes are all 0, compares 0 with 0 and is Complete at once.
  State(DownloadedBytes() == m_totalSize ? EnumDownloadState::Complete : EnumDownloadState::Idle);
}

std::uint64_t OptionalBundleDownloader::DownloadedBytes() const {
  std::uint64_t bytes = m_downloadedBytes;
  if (m_downloadingAB != nullptr && m_downloadingAB->abAsyncDownloader && !m_downloadingAB->abAsyncDownloader->m_isDone) {
    bytes += m_downloadingAB->abAsyncDownloader->downloadingBytes();
  }
  return bytes;
}

void OptionalBundleDownloader::State(EnumDownloadState state) {
  if (state == m_state) return;
  // Stored before the callback runs, so an observer that reads State() sees the new value.
  m_state = state;
  if (OnStateChange) OnStateChange();
}

void OptionalBundleDownloader::BeginDownload() {
  if (m_state != EnumDownloadState::Idle) return;
  const auto handle = PatchwayX::BeginCoroutine(DownloadFlow(shared_from_this()));
  // A routine that ended inside its first step has nothing left to stop.
  if (m_state == EnumDownloadState::Downloading) m_downloadingFlow = handle;
}

platform::Routine OptionalBundleDownloader::DownloadFlow(std::shared_ptr<OptionalBundleDownloader> self) {
  if (self->m_state != EnumDownloadState::Downloading) self->State(EnumDownloadState::Downloading);
  while (true) {
    const auto next = std::find_if(self->entities.begin(), self->entities.end(),
                                   [](const std::shared_ptr<ABEntity>& entity) { return !entity->m_isDownloaded; });
    if (next == self->entities.end()) {
      self->m_downloadingAB = nullptr;
      // Cleared before the state changes, so the observer of Complete finds no current bundle and
      // no handle.
      self->m_downloadingFlow = {};
      self->State(EnumDownloadState::Complete);
      co_return;
    }
    ABEntity* entity = next->get();
    self->m_downloadingAB = entity;
    const auto existing = entity->abAsyncDownloader;

    // An operation counts as finished only once its wait is over: until then its background
    // write may still be storing the file, and a second download would fetch it again.
    if (!existing || (existing->IsWaitOver() && !existing->Success())) {
      const auto own = PatchwayX::DownloadBundleAsync(entity->m_manifestBundleInfo);
      entity->abAsyncDownloader = own;
      self->m_ownOperation = own;
      co_yield *own;
      if (!own->Success()) {
        const std::string error = own->Error().value_or("");
        // Back to Idle before the exception leaves the routine, so a later BeginDownload is
        // accepted.
        self->Abandon();
        throw std::runtime_error("下载 AB " + entity->ToString() + " 失败 \n " + error);
      }
      entity->m_isDownloaded = true;
      // The entity may have been given another operation during the wait; that one stays.
      if (entity->abAsyncDownloader == own) entity->abAsyncDownloader.reset();
      self->m_ownOperation.reset();
    } else {
      // Another caller's download (a bundle load): wait until it and its write have ended.
      if (!existing->IsWaitOver()) {
        // Named, not a temporary: g++ 12 destroys temporaries of a co_yield operand twice.
        platform::WaitUntil otherWaitOver{
            [entity, existing] { return entity->abAsyncDownloader != existing || !existing->keepWaiting(); }};
        co_yield otherWaitOver;
      }
      // Its file is stored and recorded; its owner marks it too when it resumes.
      if (existing->IsWaitOver() && existing->Success()) entity->m_isDownloaded = true;
    }
    self->m_downloadedBytes += manifestSize(*entity);
    self->m_downloadingAB = nullptr;
  }
}

void OptionalBundleDownloader::Abandon() {
  // Detaches only an operation this routine started; one set by another caller remains on the
  // entity.
  if (m_downloadingAB != nullptr && m_ownOperation && m_downloadingAB->abAsyncDownloader == m_ownOperation) {
    m_downloadingAB->abAsyncDownloader.reset();
  }
  m_ownOperation.reset();
  m_downloadingAB = nullptr;
  m_downloadingFlow = {};
  State(EnumDownloadState::Idle);
}

void OptionalBundleDownloader::CancelDownload() {
  if (m_state != EnumDownloadState::Downloading || !m_downloadingFlow) return;
  // Stopped before the request is cancelled, so the routine cannot resume on the cancelled
  // operation and throw its failure.
  PatchwayX::Stop(m_downloadingFlow);
  if (m_downloadingAB != nullptr) {
    const auto& running = m_downloadingAB->abAsyncDownloader;
    if (running && !running->m_isDone) running->Cancel();
  }
  Abandon();
}

std::string OptionalBundleDownloader::GetByteSizeString(std::uint64_t byteCount) { return ByteSizeText(byteCount); }

}  // namespace Patchway::Runtime
