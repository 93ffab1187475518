// LoadingChain: the unit in which the bundle manager loads. One chain per top bundle (the one
// that holds the asset or scene asked for): the top entity and the closure of its dependencies,
// top first, then a depth-first pre-order walk, each bundle once. A chain loads all its bundles
// before an asset or a scene of the top bundle, mirrors the assets its entities count as loaded
// (through their asset events), records the instances it made from object templates, and
// releases its bundles in TryDispose once nothing holds them.
//
// Package-internal: only BundleManager makes and calls chains. Chains live in a shared_ptr
// owned by the manager; their routines keep them alive. Frame thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "patchway/ABEntity.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Wait.h"

namespace Patchway::Runtime {

// What a typed load asks for: the engine type, the test that an object is one, and the short
// name that the wrong-type message shows.
struct AssetType {
  std::type_index type;
  bool (*isA)(const platform::Object*);
  std::string name;

  template <class T>
  static AssetType Of();
};

// The short name of a type for messages ("Texture", "TextAsset").
std::string ShortTypeName(const std::type_info& type);

template <class T>
AssetType AssetType::Of() {
  static const std::string name = ShortTypeName(typeid(T));  // demangled once per type
  return AssetType{typeid(T), [](const platform::Object* object) { return dynamic_cast<const T*>(object) != nullptr; },
                   name};
}

class LoadingChain : public std::enable_shared_from_this<LoadingChain> {
 public:
  using Ptr = std::shared_ptr<LoadingChain>;

  // A chain for the top entity; `shaderOnly` follows only dependencies flagged as shader bundles.
  static Ptr Create(ABEntity* entity, bool shaderOnly);
  LoadingChain(ABEntity* entity, bool shaderOnly);
  // Unsubscribes from the entities it still holds.
  ~LoadingChain();
  LoadingChain(const LoadingChain&) = delete;
  LoadingChain& operator=(const LoadingChain&) = delete;

  // Adds the entity and its dependency closure to `set`, subscribing to each entity added.
  void CollectDependency(ABEntity* entity, std::vector<std::shared_ptr<ABEntity>>& set, bool shaderOnly);
  // Asset event handlers: mirror an entity's first and last reference of an asset.
  void Entity_OnAssetLoad(ABEntity& sender, platform::Object* asset);
  void Entity_OnAssetUnLoad(ABEntity& sender, platform::Object* asset);

  // The entity whose bundle lists the path, if it belongs to this chain.
  ABEntity* GetEntityByAssetPath(std::string_view assetPath);

  // Loads every bundle, then the asset as a T (one reference counted); null otherwise.
  template <class T>
  T* LoadAsset(std::string_view assetPath) {
    return dynamic_cast<T*>(LoadAsset(assetPath, AssetType::Of<T>()));
  }
  platform::Object* LoadAsset(std::string_view assetPath, const AssetType& type);
  // The same as a routine; its last value is the asset (a Ref<Object>) or nothing.
  template <class T>
  platform::Routine LoadAssetAsync(std::string assetPath) {
    return LoadAssetAsync(std::move(assetPath), AssetType::Of<T>());
  }
  platform::Routine LoadAssetAsync(std::string assetPath, AssetType type);
  // Loads the template and makes an instance of it (recorded); null when there is no template.
  platform::SceneObject* Instantiate(std::string_view assetPath);
  // The same as a routine; its last value is the new instance.
  platform::Routine InstantiateAsync(std::string assetPath);
  // Loads every bundle, then the scene synchronously; sets the scene mark.
  void LoadScene(std::string_view scenePath);
  // Loads every bundle on the spot, then begins the scene load; null when the engine gives none.
  std::shared_ptr<platform::SceneLoadOperation> LoadSceneAsync(std::string_view scenePath);
  // Gives back one reference of an asset this chain lists; true when it did.
  bool UnLoadAsset(platform::Object* asset);
  // Releases the chain's bundles when nothing holds them any more; true when it did.
  bool TryDispose();

  const std::vector<std::shared_ptr<ABEntity>>& GetEntities() const { return m_entities; }
  bool HasEntity(const ABEntity* entity) const;
  // Loads every bundle of the chain synchronously.
  void LoadAllBundle();
  // Whether an asset is listed (counted by one of the chain's entities since it subscribed).
  bool HasLoadedAsset(const platform::Object* asset) const { return m_loadedAssets.count(asset) != 0; }
  bool IsLoading() const { return m_loading; }

  // ---- package-internal ----------------------------------------------------------------
  std::optional<std::string> m_currentLoadScenePath;  // the scene mark
  // Instances made from each template through this chain, templates in first-use order.
  std::vector<std::pair<platform::ObjectTemplate*, std::vector<platform::Ref<platform::SceneObject>>>>
      m_prefabSrcToInstance;
  ABEntity* m_topEntity = nullptr;

 private:
  struct Subscription {
    ABEntity* entity;
    ABEntity::AssetEvent::HandlerId onLoad;
    ABEntity::AssetEvent::HandlerId onUnLoad;
  };

  static platform::Routine LoadAssetAsyncImpl(Ptr self, std::string assetPath, AssetType type);
  static platform::Routine InstantiateAsyncImpl(Ptr self, std::string assetPath);
  // The template's instance list, made when missing.
  std::vector<platform::Ref<platform::SceneObject>>& InstancesOf(platform::ObjectTemplate* source);
  // Step J2: drops gone instances, notes templates without any; true when some are alive.
  bool CheckPrefabInstanceRef(std::vector<platform::ObjectTemplate*>& needRemove);
  // The type message, and the reference given back through the manager.
  void RefuseType(std::string_view assetPath, const AssetType& type, platform::Object* asset);
  void Unsubscribe(ABEntity* entity);

  std::vector<std::shared_ptr<ABEntity>> m_entities;
  std::unordered_map<const platform::Object*, ABEntity*> m_loadedAssets;
  bool m_loading = false;
  std::vector<platform::ObjectTemplate*> m_prefabSrcNeedRemove;
  platform::WaitUntil m_working;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace Patchway::Runtime
