// ABEntity: the run-time state of one bundle of the remote manifest: where its file lies,
// whether its current version is on the device, the loaded bundle, pending loads and
// downloads, and a reference count for every asset loaded from it.
//
// A bundle loads from the downloaded file in the persistent bundle folder when that file
// exists, else from the copy shipped in the app package; a bundle that is not present is
// downloaded first (BundleDownloadAsyncOpeation). Entities live in a shared_ptr owned by the
// bundle manager; their routines keep them alive. Frame thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "patchway/BundleDownloadAsyncOpeation.h"
#include "patchway/HandlerList.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/Object.h"
#include "platform/net/WebRequest.h"
#include "platform/routine/Routine.h"

namespace Patchway::Runtime {

class Bundle;
class LoadingChain;

class ABEntity : public std::enable_shared_from_this<ABEntity> {
 public:
  // Sender and asset of an asset event.
  using AssetEvent = HandlerList<ABEntity&, platform::Object*>;

  // Keeps the entry, computes both paths, copies the asset list. `isDownloaded`: the local
  // manifest records this bundle with the same hash.
  ABEntity(std::shared_ptr<Bundle> bundle, bool isDownloaded);
  // The same with the two folders computed once by the caller (the manager builds thousands).
  ABEntity(std::shared_ptr<Bundle> bundle, bool isDownloaded, std::string_view bundleFolder,
           std::string_view packageBundleFolder);
  ABEntity(const ABEntity&) = delete;
  ABEntity& operator=(const ABEntity&) = delete;

  // A load from the file or from the app package is pending.
  bool IsLoading() const { return abAsyncLoader != nullptr || abAsyncLoaderStreaming != nullptr; }
  // A download operation exists and has not ended.
  bool IsDownloading() const { return abAsyncDownloader != nullptr && !abAsyncDownloader->m_isDone; }
  // The asset paths of the bundle (a copy of the entry's list).
  const std::vector<std::string>& Assets() const { return m_assets; }
  // The bundle's file name, for messages.
  std::string ToString() const;

  // Raised when an asset gets its first reference / loses its last one.
  AssetEvent& OnAssetLoad() { return m_onAssetLoad; }
  AssetEvent& OnAssetUnLoad() { return m_onAssetUnLoad; }

  // ---- package-internal ----------------------------------------------------------------
  // Loads the bundle synchronously, downloading it first when needed; blocks the frame thread.
  // Throws std::runtime_error("下载 AB <name> 失败") when a download it starts fails.
  void LoadAB();
  // The same as a routine that waits frame by frame; a failed own download ends it with that error.
  platform::Routine LoadABAsync();
  // Unloads the bundle and everything loaded from it; counts stay as they are.
  void UnLoadAB();
  // Loads one asset from the loaded bundle and counts one reference; null (no count) when
  // there is no bundle or no such asset. `type` as AssetBundle::loadAsset takes it.
  platform::Object* LoadAsset(std::string_view path, std::type_index type = typeid(platform::Object));
  // The same asynchronously; the routine's last value is the asset (a Ref<Object>).
  platform::Routine LoadAssetAsync(std::string path, std::type_index type = typeid(platform::Object));
  // Gives back one reference; at zero the asset is unloaded (object templates go with their bundle).
  void UnLoadAsset(platform::Object* asset);
  // References counted for `asset` (0 when not counted).
  int RefCount(const platform::Object* asset) const;

  std::shared_ptr<Bundle> m_manifestBundleInfo;    // the remote manifest entry
  std::string m_path;                              // the downloaded file
  std::string m_packagePath;                       // the copy shipped in the app package
  bool m_isDownloaded = false;                     // the current version is present
  bool m_isShaderBundle = false;
  std::vector<ABEntity*> m_dependencyAB;           // direct dependencies, manifest order, each once
  platform::Ref<platform::AssetBundle> m_bundle;   // the loaded bundle
  std::vector<LoadingChain*> m_inChains;           // the chains that hold this entity
  std::shared_ptr<platform::AssetBundleLoadOperation> abAsyncLoader;  // pending load from m_path
  platform::WebRequest::Ptr abAsyncLoaderStreaming;                   // pending load from the package
  BundleDownloadAsyncOpeation::Ptr abAsyncDownloader;                 // the download in progress or last started
  std::unordered_map<const platform::Object*, std::int32_t> m_assetRefCount;

  // Adds a dependency unless it is there already (manifest order is kept).
  void AddDependency(ABEntity* entity);

 private:
  static platform::Routine LoadABAsyncImpl(std::shared_ptr<ABEntity> self);
  static platform::Routine LoadAssetAsyncImpl(std::shared_ptr<ABEntity> self, std::string path, std::type_index type);
  void Count(platform::Object* asset);
  // Loads the shipped copy synchronously (a request polled until it ends).
  void LoadFromPackage();
  // Opens the file at m_path; a file that does not load leaves the entity without a bundle.
  void LoadFromFile();
  // Takes the bundle of a finished in-package request, unless one is loaded already.
  void TakeStreamedBundle(platform::WebRequest& request);

  std::vector<std::string> m_assets;
  // A handle per counted asset: the engine's sweep of unused assets leaves what the manager
  // still counts, as it leaves whatever code refers to.
  std::unordered_map<const platform::Object*, platform::Ref<platform::Object>> m_assetHolds;
  bool m_safeName = false;  // BundleName stays inside its folder; otherwise no file is touched
  AssetEvent m_onAssetLoad;
  AssetEvent m_onAssetUnLoad;
};

}  // namespace Patchway::Runtime
