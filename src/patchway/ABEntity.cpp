/*
 * Brings one bundle into memory and hands out counted references to its assets. LoadAB and
 * LoadABAsync follow the same path: settle the download, join a load already pending, then open
 * the file at m_path if it exists or fetch the packaged copy. The three pending-operation pointers
 * are shared state, so a blocking call can pick up what a suspended routine began. A bundle that
 * fails to open is logged and leaves m_bundle null, while a failed download throws from the call
 * that started it. Assets can be loaded only while m_bundle is set.
 */
#include "patchway/ABEntity.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "patchway/Bundle.h"
#include "patchway/BundleStore.h"
#include "patchway/PatchwayX.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/routine/Wait.h"

namespace Patchway::Runtime {
namespace {

std::runtime_error downloadFailed(const ABEntity& entity) {
  return std::runtime_error("下载 AB " + entity.ToString() + " 失败");
}

// Keeps the polling loop in LoadAB from spinning at full speed between two polls.
void sleepBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

ABEntity::ABEntity(std::shared_ptr<Bundle> bundle, bool isDownloaded)
    : ABEntity(std::move(bundle), isDownloaded, PatchwayX::LocalBundlePath(),
               platform::AppFolders::packageAssetsFolder().string() + "/Bundles") {}

ABEntity::ABEntity(std::shared_ptr<Bundle> bundle, bool isDownloaded, std::string_view bundleFolder,
                   std::string_view packageBundleFolder)
    : m_manifestBundleInfo(std::move(bundle)), m_isDownloaded(isDownloaded) {
  const std::string& name = m_manifestBundleInfo->BundleName ? *m_manifestBundleInfo->BundleName : std::string();
  // One extra byte for the slash: folder "/data/b" (7) and name "ui.ab" (5) reserve 13.
  m_path.reserve(bundleFolder.size() + 1 + name.size());
  m_path.append(bundleFolder).append("/").append(name);
  m_packagePath.reserve(packageBundleFolder.size() + 1 + name.size());
  m_packagePath.append(packageBundleFolder).append("/").append(name);
  if (m_manifestBundleInfo->Assets) m_assets = *m_manifestBundleInfo->Assets;
  m_isShaderBundle = m_manifestBundleInfo->ShaderBundle;
  // CheckName returns a reason for refusal, so an empty result means the name is accepted.
  m_safeName = !BundleStore::CheckName(m_manifestBundleInfo->BundleName);
}

// Takes what follows the last slash of m_path: "/data/b/ui.ab" gives "ui.ab".
std::string ABEntity::ToString() const {
  const auto slash = m_path.find_last_of('/');
  return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

void ABEntity::AddDependency(ABEntity* entity) {
  if (std::find(m_dependencyAB.begin(), m_dependencyAB.end(), entity) == m_dependencyAB.end()) {
    m_dependencyAB.push_back(entity);
  }
}

void ABEntity::LoadAB() {
  if (m_bundle) return;
  if (abAsyncDownloader && !m_isDownloaded) {
    // Someone else's download: wait for it and its background write; its owner marks the result.
    const auto running = abAsyncDownloader;
    while (running->keepWaiting()) sleepBriefly();
  } else if (!abAsyncDownloader && !m_isDownloaded) {
    if (!PatchwayX::DownloadBundle(m_manifestBundleInfo)) throw downloadFailed(*this);
    m_isDownloaded = true;
  }

  if (abAsyncLoader) {
    // Completes the pending load here; the routine that started it still clears it.
    m_bundle = abAsyncLoader->bundle();
    // Returns even when that load produced nothing; the packaged copy is not tried then.
    return;
  }
  if (abAsyncLoaderStreaming) {
    const auto request = abAsyncLoaderStreaming;
    while (!request->isDone()) request->waitFor(std::chrono::milliseconds(50));
    // The waiting routine will call this for the same request later and find m_bundle already set.
    TakeStreamedBundle(*request);
    return;
  }
  // The file's existence decides here, not m_isDownloaded.
  if (m_safeName && platform::Files::fileExists(m_path)) {
    LoadFromFile();
    return;
  }
  LoadFromPackage();
}

void ABEntity::LoadFromFile() {
  try {
    m_bundle = platform::AssetBundle::loadFromFile(m_path);
  } catch (const std::exception& error) {
    platform::Log::write(platform::LogLevel::Error, error.what());
  }
}

void ABEntity::LoadFromPackage() {
  if (!m_safeName) return;
  const auto request = platform::WebRequest::get(m_packagePath);
  request->setBodyLimit(0);  // a shipped bundle: as large as the build made it
  request->send();
  while (!request->isDone()) request->waitFor(std::chrono::milliseconds(50));
  TakeStreamedBundle(*request);
}

// Does nothing when a bundle is held, so LoadAB and a resumed routine may both pass in the same
// finished request and only the first opens it.
void ABEntity::TakeStreamedBundle(platform::WebRequest& request) {
  if (m_bundle || request.result() != platform::WebResult::Success) return;
  try {
    m_bundle = platform::AssetBundle::loadFromMemory(request.data());
  } catch (const std::exception& error) {
    platform::Log::write(platform::LogLevel::Error, error.what());
  }
}

platform::Routine ABEntity::LoadABAsync() { return LoadABAsyncImpl(shared_from_this()); }

// Static, with the entity passed by value: the coroutine frame owns a share of it and keeps it
// alive across every suspension.
platform::Routine ABEntity::LoadABAsyncImpl(std::shared_ptr<ABEntity> self) {
  if (self->m_bundle) co_return;
  if (!self->m_isDownloaded) {
    const auto existing = self->abAsyncDownloader;
    // An operation whose wait is not over may still be writing its file: that download is
    // running, and a second one of the same bundle would race it. One that has failed (a
    // cancel not yet polled) is done: it writes nothing, so a new download takes its place.
    if (!existing || existing->IsWaitOver() || existing->Error()) {
      const auto own = PatchwayX::DownloadBundleAsync(self->m_manifestBundleInfo);
      self->abAsyncDownloader = own;
      co_yield *own;
      // Cleared only if still ours: after a cancel, another routine may have put a new download in
      // this field during the wait.
      if (self->abAsyncDownloader == own) self->abAsyncDownloader.reset();
      if (!own->Success()) throw downloadFailed(*self);
      self->m_isDownloaded = true;
    } else {
      // The routine that owns this operation sets m_isDownloaded or throws; a waiter does neither
      // and goes on to the load.
      co_yield *existing;
    }
  }

  // Checked after the download wait, since another caller may have begun loading in the meantime.
  if (self->IsLoading()) {
    // Named, not a temporary: g++ 12 destroys temporaries of a co_yield operand twice.
    platform::WaitUntil loadsEnded{[self] { return !self->IsLoading(); }};
    co_yield loadsEnded;
    // The other load may have failed, so m_bundle can still be null here.
    co_return;
  }

  if (self->m_safeName && platform::Files::fileExists(self->m_path)) {
    const auto load = platform::AssetBundle::loadFromFileAsync(self->m_path);
    self->abAsyncLoader = load;
    // Cleared however the routine ends (a stopped request drops it mid-wait).
    struct Clear {
      ABEntity& entity;
      const std::shared_ptr<platform::AssetBundleLoadOperation>& load;
      ~Clear() {
        if (entity.abAsyncLoader == load) entity.abAsyncLoader.reset();
      }
    } clear{*self, load};
    co_yield load;
    // LoadAB may have completed this load during the wait and stored the bundle already.
    if (!self->m_bundle) {
      self->m_bundle = load->bundle();
      if (!self->m_bundle && !load->error().empty()) platform::Log::write(platform::LogLevel::Error, load->error());
    }
    co_return;
  }

  if (!self->m_safeName) co_return;
  const auto request = platform::WebRequest::get(self->m_packagePath);
  request->setBodyLimit(0);  // a shipped bundle: as large as the build made it
  // Published before sending, so IsLoading is true for other callers throughout the request.
  self->abAsyncLoaderStreaming = request;
  struct Clear {
    ABEntity& entity;
    const platform::WebRequest::Ptr& request;
    ~Clear() {
      if (entity.abAsyncLoaderStreaming == request) entity.abAsyncLoaderStreaming.reset();
    }
  } clear{*self, request};
  request->send();
  co_yield request;
  self->TakeStreamedBundle(*request);
}

void ABEntity::UnLoadAB() {
  if (!m_bundle) return;
  // m_isDownloaded is untouched, so a later load does not download the file again.
  m_bundle->unload(true);
  m_bundle.reset();
}

// A new entry starts at 0 and is raised to 1; only that first reference creates the hold and
// raises the event. Two loads of one asset give a count of 2 and one event, and two UnLoadAsset
// calls bring it back to 0 with one unload event.
void ABEntity::Count(platform::Object* asset) {
  auto [slot, added] = m_assetRefCount.try_emplace(asset, 0);
  ++slot->second;
  if (!added) return;
  m_assetHolds.insert_or_assign(asset, platform::Ref<platform::Object>(asset));
  m_onAssetLoad.raise(*this, asset);
}

platform::Object* ABEntity::LoadAsset(std::string_view path, std::type_index type) {
  if (!m_bundle) return nullptr;
  platform::Object* asset = m_bundle->loadAsset(path, type);
  if (asset == nullptr) return nullptr;
  Count(asset);
  return asset;
}

platform::Routine ABEntity::LoadAssetAsync(std::string path, std::type_index type) {
  return LoadAssetAsyncImpl(shared_from_this(), std::move(path), type);
}

platform::Routine ABEntity::LoadAssetAsyncImpl(std::shared_ptr<ABEntity> self, std::string path, std::type_index type) {
  if (!self->m_bundle) co_return;
  const auto request = self->m_bundle->loadAssetAsync(path, type);
  co_yield request;
  platform::Object* asset = request->asset();
  // Ends without yielding an asset, and nothing is counted.
  if (asset == nullptr) co_return;
  self->Count(asset);
  const platform::Ref<platform::Object> loaded(asset);
  co_yield loaded;
}

void ABEntity::UnLoadAsset(platform::Object* asset) {
  const auto found = m_assetRefCount.find(asset);
  if (found == m_assetRefCount.end()) return;  // not counted here: nothing to give back
  if (--found->second > 0) return;
  m_assetRefCount.erase(found);
  m_assetHolds.erase(asset);
  // Raised after the count is erased, so a handler asking RefCount gets 0, and before unloadAsset
  // is called.
  m_onAssetUnLoad.raise(*this, asset);
  if (dynamic_cast<platform::ObjectTemplate*>(asset) == nullptr) platform::AssetBundle::unloadAsset(asset);
}

int ABEntity::RefCount(const platform::Object* asset) const {
  const auto found = m_assetRefCount.find(asset);
  return found == m_assetRefCount.end() ? 0 : found->second;
}

}  // namespace Patchway::Runtime
