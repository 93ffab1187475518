/*
 * Takes a group of bundles through loading, use and release. A load brings in the bundles of the
 * whole group, then asks the entity that the manager names for the path, provided the group holds
 * it. The entities' asset events fill and empty m_loadedAssets, from which UnLoadAsset and
 * TryDispose work. m_loading makes asynchronous asset loads take turns and holds TryDispose off
 * meanwhile. The routines take shared_from_this, so a shared_ptr must own the chain before one is
 * requested.
 */
#include "patchway/LoadingChain.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <utility>

#include "patchway/BundleManager.h"
#include "patchway/LoadAssetRequest.h"
#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
  // The demangler allocates with malloc, so the name is copied first and the buffer freed here;
  // free also accepts the null of a failed call.
  std::free(demangled);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

LoadingChain::Ptr LoadingChain::Create(ABEntity* entity, bool shaderOnly) {
  return std::make_shared<LoadingChain>(entity, shaderOnly);
}

LoadingChain::LoadingChain(ABEntity* entity, bool shaderOnly) : m_topEntity(entity) {
  CollectDependency(entity, m_entities, shaderOnly);
  m_working = platform::WaitUntil{[this] { return !m_loading; }};
}

// The entities' handlers and m_inChains hold this chain as a raw pointer, so none may outlive it.
// Each Unsubscribe drops one entry, which ends the loop.
LoadingChain::~LoadingChain() {
  while (!m_subscriptions.empty()) Unsubscribe(m_subscriptions.back().entity);
}

void LoadingChain::CollectDependency(ABEntity* entity, std::vector<std::shared_ptr<ABEntity>>& set, bool shaderOnly) {
  const auto same = [entity](const std::shared_ptr<ABEntity>& held) { return held.get() == entity; };
  if (std::any_of(set.begin(), set.end(), same)) return;
  // Recorded before the walk goes deeper, so a dependency cycle ends at the check above. If A
  // needs B and C, and both need D, the order is A, B, D, C, with one subscription each.
  set.push_back(entity->shared_from_this());
  m_subscriptions.push_back(Subscription{
      entity,
      entity->OnAssetLoad().add([this](ABEntity& sender, platform::Object* asset) { Entity_OnAssetLoad(sender, asset); }),
      entity->OnAssetUnLoad().add(
          [this](ABEntity& sender, platform::Object* asset) { Entity_OnAssetUnLoad(sender, asset); })});
  entity->m_inChains.push_back(this);
  for (ABEntity* dependency : entity->m_dependencyAB) {
    if (shaderOnly && !dependency->m_isShaderBundle) continue;
    CollectDependency(dependency, set, shaderOnly);
  }
}

// The sender is kept so that UnLoadAsset can return the reference to the entity that reported the
// asset.
void LoadingChain::Entity_OnAssetLoad(ABEntity& sender, platform::Object* asset) { m_loadedAssets[asset] = &sender; }

void LoadingChain::Entity_OnAssetUnLoad(ABEntity&, platform::Object* asset) { m_loadedAssets.erase(asset); }

bool LoadingChain::HasEntity(const ABEntity* entity) const {
  return std::any_of(m_entities.begin(), m_entities.end(),
                     [entity](const std::shared_ptr<ABEntity>& held) { return held.get() == entity; });
}

ABEntity* LoadingChain::GetEntityByAssetPath(std::string_view assetPath) {
  const auto& manager = PatchwayX::BundleMgr();
  // Without a manager the path counts as not found, the same as one whose bundle lies outside this
  // chain.
  ABEntity* entity = manager ? manager->GetEntityByAssetPath(assetPath) : nullptr;
  if (entity != nullptr && HasEntity(entity)) return entity;
  PatchwayX::Log("未找到<color=cyan>" + std::string(assetPath) + "</color>所在的AB,或者LoadingChain中不包含该AB");
  return nullptr;
}

void LoadingChain::LoadAllBundle() {
  // A bundle load runs no chain code, so the set cannot change under the walk.
  for (const auto& entity : m_entities) entity->LoadAB();
}

void LoadingChain::RefuseType(std::string_view assetPath, const AssetType& type, platform::Object* asset) {
  PatchwayX::Error("资源<color=cyan>" + std::string(assetPath) + "</color>并不属于类型<color=cyan>" + type.name +
                   "</color>");
  // A load that gave nothing ends here too: the message is logged, but there is no reference to
  // give back.
  if (asset == nullptr) return;
  if (const auto& manager = PatchwayX::BundleMgr()) {
    manager->ReleaseAsset(asset);
  } else {
    UnLoadAsset(asset);
  }
}

platform::Object* LoadingChain::LoadAsset(std::string_view assetPath, const AssetType& type) {
  LoadAllBundle();
  ABEntity* entity = GetEntityByAssetPath(assetPath);
  if (entity == nullptr) return nullptr;
  platform::Object* asset = entity->LoadAsset(assetPath, type.type);
  if (asset != nullptr && type.isA(asset)) return asset;
  RefuseType(assetPath, type, asset);
  return nullptr;
}

platform::Routine LoadingChain::LoadAssetAsync(std::string assetPath, AssetType type) {
  return LoadAssetAsyncImpl(shared_from_this(), std::move(assetPath), std::move(type));
}

platform::Routine LoadingChain::LoadAssetAsyncImpl(Ptr self, std::string assetPath, AssetType type) {
  while (self->m_loading) co_yield self->m_working;
  // Nothing suspends between the last test of the flag and this line, so of several waiting loads
  // one claims it and the others find it set and wait again.
  self->m_loading = true;
  // Cleared on every way out: the end, an error leaving the routine, or the routine dropped
  // before its end; once cleared here, a later load's flag is not this routine's to clear.
  struct LoadingFlag {
    LoadingChain& chain;
    bool held = true;
    void release() {
      if (held) chain.m_loading = false;
      held = false;
    }
    ~LoadingFlag() { release(); }
  } loading{*self};

  // The copy keeps the entities alive and the iteration valid while the routine is suspended
  // between bundles.
  const auto entities = self->m_entities;
  for (const auto& entity : entities) {
    // Named, not a temporary: g++ 12 destroys temporaries of a co_yield operand twice.
    platform::Routine bundleLoad = entity->LoadABAsync();
    co_yield bundleLoad;
  }

  ABEntity* entity = self->GetEntityByAssetPath(assetPath);
  if (entity == nullptr) {
    // Released before the yield, because the routine stays suspended there and the chain would
    // count as loading until it is resumed or dropped.
    loading.release();
    co_yield nullptr;
    co_return;
  }

  platform::Routine load = entity->LoadAssetAsync(assetPath, type.type);
  platform::Object* asset = nullptr;
  while (load.moveNext()) {
    // Stops at the first engine object, so its type is tested before the caller sees it; other
    // values are passed on as they come.
    if ((asset = YieldedObject(load.current())) != nullptr) break;
    co_yield load.current();
  }
  loading.release();

  if (asset != nullptr && type.isA(asset)) {
    // Yielded as Ref<Object> because std::any_cast matches the exact type: YieldedObject would
    // read a Ref of a derived type as null.
    const platform::Ref<platform::Object> loaded(asset);
    co_yield loaded;
    co_return;
  }
  self->RefuseType(assetPath, type, asset);
  co_yield nullptr;
}

std::vector<platform::Ref<platform::SceneObject>>& LoadingChain::InstancesOf(platform::ObjectTemplate* source) {
  for (auto& [known, instances] : m_prefabSrcToInstance) {
    if (known == source) return instances;
  }
  // Adding a template can move the whole vector, so a returned reference holds only until the next
  // new entry.
  return m_prefabSrcToInstance.emplace_back(source, std::vector<platform::Ref<platform::SceneObject>>{}).second;
}

platform::SceneObject* LoadingChain::Instantiate(std::string_view assetPath) {
  auto* source = LoadAsset<platform::ObjectTemplate>(assetPath);
  if (source == nullptr) return nullptr;
  auto& instances = InstancesOf(source);
  platform::SceneObject* instance = source->instantiate();
  instances.emplace_back(instance);
  return instance;
}

platform::Routine LoadingChain::InstantiateAsync(std::string assetPath) {
  return InstantiateAsyncImpl(shared_from_this(), std::move(assetPath));
}

platform::Routine LoadingChain::InstantiateAsyncImpl(Ptr self, std::string assetPath) {
  platform::Routine load = self->LoadAssetAsync<platform::ObjectTemplate>(assetPath);
  std::any last;  // a routine's current value is cleared when it ends
  while (load.moveNext()) {
    last = load.current();
    co_yield last;
  }
  auto* source = dynamic_cast<platform::ObjectTemplate*>(YieldedObject(last));
  if (source == nullptr) co_return;
  self->InstancesOf(source);
  const auto operation = source->instantiateAsync();
  while (!operation->isDone()) co_yield nullptr;
  platform::SceneObject* instance = operation->result();
  // The template entry may have moved while waiting (another template recorded meanwhile).
  self->InstancesOf(source).emplace_back(instance);
  const platform::Ref<platform::Object> made(instance);
  co_yield made;
}

void LoadingChain::LoadScene(std::string_view scenePath) {
  LoadAllBundle();
  platform::SceneManager::loadScene(scenePath);
  // The mark alone keeps TryDispose from releasing the bundles, even with no asset listed and no
  // instance alive.
  m_currentLoadScenePath = std::string(scenePath);
}

std::shared_ptr<platform::SceneLoadOperation> LoadingChain::LoadSceneAsync(std::string_view scenePath) {
  m_loading = true;
  try {
    LoadAllBundle();
  } catch (...) {
    // A flag left set would keep later asynchronous loads waiting and make TryDispose refuse.
    m_loading = false;
    throw;
  }
  auto operation = platform::SceneManager::loadSceneAsync(scenePath);
  if (!operation) {
    m_loading = false;
    return nullptr;
  }
  // The callback holds the chain weakly, so a pending scene load does not prolong its life; if the
  // chain is gone there is no flag to clear.
  operation->onCompleted([weak = weak_from_this()](platform::SceneLoadOperation&) {
    if (auto self = weak.lock()) self->m_loading = false;
  });
  return operation;
}

bool LoadingChain::UnLoadAsset(platform::Object* asset) {
  const auto found = m_loadedAssets.find(asset);
  if (asset == nullptr || found == m_loadedAssets.end()) return false;
  // Giving back the last reference raises the unload event, which erases this map entry, so found
  // must not be used after the call.
  found->second->UnLoadAsset(asset);
  return true;
}

bool LoadingChain::CheckPrefabInstanceRef(std::vector<platform::ObjectTemplate*>& needRemove) {
  needRemove.clear();
  bool alive = false;
  for (auto& [source, instances] : m_prefabSrcToInstance) {
    // A Ref tests false once its object is destroyed, so this leaves the living instances. The
    // template's entry stays even when its list is empty.
    std::erase_if(instances, [](const platform::Ref<platform::SceneObject>& instance) { return !instance; });
    if (!instances.empty()) {
      alive = true;
    } else {
      needRemove.push_back(source);
    }
  }
  return alive;
}

bool LoadingChain::TryDispose() {
  if (m_loading) return false;
  const bool hasInstances = CheckPrefabInstanceRef(m_prefabSrcNeedRemove);
  // Each pass gives back one reference per template without instances, while each Instantiate took
  // one through LoadAsset. After three calls on one template, three passes are needed. Templates
  // no longer listed are ignored by UnLoadAsset.
  for (platform::ObjectTemplate* source : m_prefabSrcNeedRemove) UnLoadAsset(source);
  // Tested after the unloading above, whose events may just have emptied m_loadedAssets.
  if (hasInstances || m_currentLoadScenePath || !m_loadedAssets.empty()) return false;

  for (const auto& entity : m_entities) {
    // Leaving the entity first takes this chain out of m_inChains, so the test below sees only
    // other users. With two chains sharing a bundle, the first to go leaves it loaded and the
    // second unloads it.
    Unsubscribe(entity.get());
    if (entity->m_inChains.empty()) entity->UnLoadAB();
  }
  m_entities.clear();
  return true;
}

void LoadingChain::Unsubscribe(ABEntity* entity) {
  const auto found = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                  [entity](const Subscription& s) { return s.entity == entity; });
  if (found == m_subscriptions.end()) return;
  entity->OnAssetLoad().remove(found->onLoad);
  entity->OnAssetUnLoad().remove(found->onUnLoad);
  std::erase(entity->m_inChains, this);
  // Erased last, since the handler ids above are read through found.
  m_subscriptions.erase(found);
}

}  // namespace Patchway::Runtime
