// BundleManager: the package's entry for everything loaded from asset bundles once the start-up
// update has run.
//
//   [Assets]     LoadAsset / LoadAssetAsync (typed), Instantiate / InstantiateAsync (object
//                templates), LoadScene / LoadSceneAsync; asset paths are lower-cased, scene
//                paths are used as given
//   [Release]    ReleaseAsset (one reference per call), TryUnLoadBundles (drops idle chains)
//   [Groups]     the downloaders of the optional bundle groups
//   [Internal]   construction from the local and the remote manifest, look-ups for the chains
//
// One entity per remote manifest entry, one loading chain per top bundle (made at its first
// request), per-asset reference counts in the entities. The manager lives in a shared_ptr
// (PatchwayX.BundleMgr holds the live one); its asynchronous loads keep it alive. Frame thread
// only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "patchway/ABEntity.h"
#include "patchway/LoadAssetRequest.h"
#include "patchway/LoadingChain.h"
#include "patchway/OptionalBundleDownloader.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/io/ResourcesAPI.h"
#include "platform/routine/Routine.h"

namespace Patchway::Runtime {

class BundleManifest;

class BundleManager : public std::enable_shared_from_this<BundleManager> {
 public:
  // ---- [Assets] ------------------------------------------------------------------------
  // The asset at `path` as a T, loading its chain's bundles first (blocks the frame thread);
  // null when no bundle lists the path, the asset is missing or not a T. Scene objects and
  // object templates are refused: they are instantiated, not loaded.
  template <class T>
  T* LoadAsset(std::string_view path);
  // The same asynchronously: a started request, or null when T is refused.
  template <class T>
  std::shared_ptr<LoadAssetRequest<T>> LoadAssetAsync(std::string_view path);
  // A new instance of the object template at `path`; null when there is none.
  platform::SceneObject* Instantiate(std::string_view path);
  // The same asynchronously; the request's Asset is the instance.
  std::shared_ptr<InstantiateRequest> InstantiateAsync(std::string_view path);
  // Loads the bundles of the scene's chain and the scene (replacing the open scenes); marks it.
  void LoadScene(std::string_view path);
  // The same asynchronously (the bundles still load on the spot); null when no bundle lists it.
  std::shared_ptr<platform::SceneLoadOperation> LoadSceneAsync(std::string_view path);

  // ---- [Release] -----------------------------------------------------------------------
  // Gives back one reference of the asset (to the first chain that lists it) and clears the
  // caller's variable; with AutoReleaseBundle on, idle bundles are unloaded after.
  template <class T>
  void ReleaseAsset(T*& asset) {
    ReleaseOne(asset);
    asset = nullptr;
  }
  // ReleaseAsset on each element, in order; the list is emptied.
  template <class T>
  void ReleaseAsset(std::vector<T*>& assets) {
    for (T* asset : assets) ReleaseOne(asset);
    assets.clear();
  }
  // Releases every chain that holds nothing any more (no asset, scene mark, instance or load).
  void TryUnLoadBundles();

  // ---- [Groups] ------------------------------------------------------------------------
  // The downloader of an optional group, or null.
  std::shared_ptr<OptionalBundleDownloader> GetDownloaderByGroup(std::string_view groupName) const;
  // A new list of all group downloaders, in the order the groups first appear.
  std::vector<std::shared_ptr<OptionalBundleDownloader>> GetAllOptionBundleDownloader() const;

  // The release's version text; "N/A" until the update flow sets it.
  const std::string& Version() const { return m_version; }
  void Version(std::string version) { m_version = std::move(version); }
  // Shader variant collection; nothing assigns it.
  platform::ShaderVariantCollection* SVC() const { return m_svc; }

  // ---- [Internal] ----------------------------------------------------------------------
  // Builds the entities from the remote manifest (downloaded: the local manifest records the
  // same name with the same hash), their dependency sets and the group downloaders. Throws
  // std::out_of_range when a dependency names no entry.
  BundleManager(const std::shared_ptr<BundleManifest>& local, const std::shared_ptr<BundleManifest>& remote);
  // An empty manager.
  BundleManager();
  BundleManager(const BundleManager&) = delete;
  BundleManager& operator=(const BundleManager&) = delete;

  // The entity whose bundle lists the path (exact, case-sensitive), or null.
  ABEntity* GetEntityByAssetPath(std::string_view assetPath) const;
  // The entity of a bundle name, or null.
  ABEntity* GetABEntity(std::string_view abName) const;
  // The chain of the path's bundle (made when missing), or null when no bundle lists the path.
  LoadingChain* GetLoadChain(std::string_view path);
  LoadingChain* GetLoadChain(ABEntity* entity, bool shaderOnly);
  const std::vector<LoadingChain::Ptr>& GetLoadingChains() const { return m_loadingChains; }
  platform::Routine Internal_LoadAssetAsync(std::string path, AssetType type);
  platform::Routine Internal_InstantiateAsync(std::string path);
  // The shader table's entry, or null (nothing fills the table).
  platform::Shader* GetShader(std::string_view name) const;
  // Does nothing: shader bundles are not preloaded.
  void LoadShaderBundles() {}

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  template <class V>
  using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

  template <class T>
  static constexpr bool IsRefused = std::is_same_v<T, platform::SceneObject> || std::is_same_v<T, platform::ObjectTemplate>;
  static constexpr std::string_view kRefusedMessage =
      "scene objects and object templates are instantiated (Instantiate / InstantiateAsync), not loaded";

  platform::Object* LoadAssetOfType(std::string_view path, const AssetType& type);
  static platform::Routine LoadAssetRoutine(std::shared_ptr<BundleManager> self, std::string path, AssetType type);
  static platform::Routine InstantiateRoutine(std::shared_ptr<BundleManager> self, std::string path);
  void ReleaseOne(platform::Object* asset);
  LoadingChain* MarkedChain() const;

  TextMap<std::shared_ptr<ABEntity>> m_entities;
  // Every entity made, also those a later entry of the same name replaced in m_entities: the
  // asset-path map may still point at them.
  std::vector<std::shared_ptr<ABEntity>> m_ownedEntities;
  // Keys view the entities' asset lists, which never change once built.
  std::unordered_map<std::string_view, ABEntity*> m_assetPathToAB;
  TextMap<platform::Shader*> m_shaders;
  platform::ShaderVariantCollection* m_svc = nullptr;
  std::vector<LoadingChain::Ptr> m_loadingChains;
  // Group downloaders in the order of the groups' first optional bundle, and their index.
  std::vector<std::shared_ptr<OptionalBundleDownloader>> m_optionGroupDownloader;
  TextMap<std::size_t> m_groupIndex;
  std::string m_version = "N/A";
  std::vector<LoadingChain*> m_needRemoveChains;
};

template <class T>
T* BundleManager::LoadAsset(std::string_view path) {
  if constexpr (IsRefused<T>) {
    PatchwayX::Log(kRefusedMessage);
    return nullptr;
  } else {
    return dynamic_cast<T*>(LoadAssetOfType(path, AssetType::Of<T>()));
  }
}

template <class T>
std::shared_ptr<LoadAssetRequest<T>> BundleManager::LoadAssetAsync(std::string_view path) {
  if constexpr (IsRefused<T>) {
    PatchwayX::Error(kRefusedMessage);
    return nullptr;
  } else {
    auto request = std::make_shared<LoadAssetRequest<T>>(Internal_LoadAssetAsync(std::string(path), AssetType::Of<T>()));
    request->Start();
    return request;
  }
}

}  // namespace Patchway::Runtime
