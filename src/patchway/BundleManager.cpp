#include "patchway/BundleManager.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>

#include "patchway/Bundle.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwaySetting.h"
#include "platform/bundles/AssetPath.h"
#include "platform/io/AppFolders.h"

namespace Patchway::Runtime {

BundleManager::BundleManager() = default;

BundleManager::BundleManager(const std::shared_ptr<BundleManifest>& local, const std::shared_ptr<BundleManifest>& remote) {
  const auto started = std::chrono::steady_clock::now();
  static const BundleManifest::BundleList kNoBundles;
  const auto& bundles = (remote && remote->Bundles) ? *remote->Bundles : kNoBundles;

  const std::string bundleFolder = PatchwayX::LocalBundlePath();
  const std::string packageFolder = platform::AppFolders::packageAssetsFolder().string() + "/Bundles";
  {
    // On-demand downloads of an earlier manager may still be recording into the local manifest.
    std::lock_guard lock(PatchwayX::ManifestLock());
    std::size_t paths = 0;
    for (const auto& b : bundles) paths += b->Assets ? b->Assets->size() : 0;
    m_entities.reserve(bundles.size());
    m_ownedEntities.reserve(bundles.size());
    m_assetPathToAB.reserve(paths);
    for (const auto& b : bundles) {
      const std::string name = b->BundleName.value_or("");
      std::shared_ptr<Bundle> recorded = local ? local->GetBundleByName(name) : nullptr;
      const bool downloaded = recorded && recorded->Hash == b->Hash;
      auto entity = std::make_shared<ABEntity>(b, downloaded, bundleFolder, packageFolder);
      for (const std::string& path : entity->Assets()) {
        // A later entry wins; its own text becomes the key, so the key lives as long as the value.
        auto [slot, added] = m_assetPathToAB.try_emplace(path, entity.get());
        if (!added) {
          m_assetPathToAB.erase(slot);
          m_assetPathToAB.emplace(path, entity.get());
        }
      }
      if (b->Group && b->OptionBundle) {
        auto [slot, added] = m_groupIndex.try_emplace(*b->Group, m_optionGroupDownloader.size());
        if (added) m_optionGroupDownloader.push_back(std::make_shared<OptionalBundleDownloader>(*b->Group));
        m_optionGroupDownloader[slot->second]->CollectAB(entity);
      }
      m_ownedEntities.push_back(entity);
      m_entities.insert_or_assign(name, std::move(entity));
    }
  }

  for (const auto& b : bundles) {
    ABEntity* entity = m_entities.find(b->BundleName.value_or(""))->second.get();
    if (!b->Dependencies) continue;
    for (const std::string& name : *b->Dependencies) {
      const auto found = m_entities.find(name);
      if (found == m_entities.end()) {
        throw std::out_of_range("bundle \"" + b->BundleName.value_or("") + "\" depends on \"" + name +
                                "\", which the manifest does not list");
      }
      entity->AddDependency(found->second.get());
    }
  }

  for (const auto& downloader : m_optionGroupDownloader) downloader->CalcState();

  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  PatchwayX::Log("创建资源清单耗时:" + std::to_string(elapsed.count()) + "ms");
}

ABEntity* BundleManager::GetEntityByAssetPath(std::string_view assetPath) const {
  const auto found = m_assetPathToAB.find(assetPath);
  return found == m_assetPathToAB.end() ? nullptr : found->second;
}

ABEntity* BundleManager::GetABEntity(std::string_view abName) const {
  const auto found = m_entities.find(abName);
  return found == m_entities.end() ? nullptr : found->second.get();
}

LoadingChain* BundleManager::GetLoadChain(std::string_view path) {
  ABEntity* entity = GetEntityByAssetPath(path);
  if (entity == nullptr) {
    PatchwayX::Log("no bundle contains " + std::string(path));
    return nullptr;
  }
  return GetLoadChain(entity, false);
}

LoadingChain* BundleManager::GetLoadChain(ABEntity* entity, bool shaderOnly) {
  for (const auto& chain : m_loadingChains) {
    if (chain->m_topEntity == entity) return chain.get();
  }
  return m_loadingChains.emplace_back(LoadingChain::Create(entity, shaderOnly)).get();
}

platform::Object* BundleManager::LoadAssetOfType(std::string_view path, const AssetType& type) {
  const std::string lower = platform::lowerAssetPath(path);
  LoadingChain* chain = GetLoadChain(lower);
  return chain ? chain->LoadAsset(lower, type) : nullptr;
}

platform::Routine BundleManager::Internal_LoadAssetAsync(std::string path, AssetType type) {
  return LoadAssetRoutine(shared_from_this(), std::move(path), std::move(type));
}

platform::Routine BundleManager::LoadAssetRoutine(std::shared_ptr<BundleManager> self, std::string path, AssetType type) {
  const std::string lower = platform::lowerAssetPath(path);
  LoadingChain* chain = self->GetLoadChain(lower);
  if (chain == nullptr) {
    co_yield nullptr;
    co_return;
  }
  platform::Routine load = chain->LoadAssetAsync(lower, std::move(type));
  std::any last;
  while (load.moveNext()) {
    last = load.current();
    co_yield last;
  }
  co_yield last;  // the last value once more: the request takes it as its result
}

platform::SceneObject* BundleManager::Instantiate(std::string_view path) {
  const std::string lower = platform::lowerAssetPath(path);
  LoadingChain* chain = GetLoadChain(lower);
  return chain ? chain->Instantiate(lower) : nullptr;
}

std::shared_ptr<InstantiateRequest> BundleManager::InstantiateAsync(std::string_view path) {
  auto request = std::make_shared<InstantiateRequest>(Internal_InstantiateAsync(std::string(path)));
  request->Start();
  return request;
}

platform::Routine BundleManager::Internal_InstantiateAsync(std::string path) {
  return InstantiateRoutine(shared_from_this(), std::move(path));
}

platform::Routine BundleManager::InstantiateRoutine(std::shared_ptr<BundleManager> self, std::string path) {
  const std::string lower = platform::lowerAssetPath(path);
  LoadingChain* chain = self->GetLoadChain(lower);
  if (chain == nullptr) {
    PatchwayX::Log("没有找到<color=cyan>" + lower + "</color>的资源");
    co_return;
  }
  platform::Routine load = chain->InstantiateAsync(lower);
  std::any last;
  while (load.moveNext()) {
    last = load.current();
    co_yield last;
  }
  co_yield last;
}

LoadingChain* BundleManager::MarkedChain() const {
  for (const auto& chain : m_loadingChains) {
    if (chain->m_currentLoadScenePath) return chain.get();
  }
  return nullptr;
}

void BundleManager::LoadScene(std::string_view path) {
  LoadingChain* previous = MarkedChain();
  LoadingChain* chain = GetLoadChain(path);
  if (chain == nullptr) return;
  chain->LoadScene(path);
  if (previous != nullptr && previous != chain) previous->m_currentLoadScenePath.reset();
}

std::shared_ptr<platform::SceneLoadOperation> BundleManager::LoadSceneAsync(std::string_view path) {
  LoadingChain* previous = MarkedChain();
  LoadingChain* chain = GetLoadChain(path);
  if (chain == nullptr) return nullptr;
  auto operation = chain->LoadSceneAsync(path);
  if (!operation) return nullptr;
  // Weak: a chain released before the load completes (it cannot be while loading) or a
  // replaced manager is not touched.
  std::weak_ptr<LoadingChain> weakChain = chain->shared_from_this();
  std::weak_ptr<LoadingChain> weakPrevious = previous ? previous->shared_from_this() : nullptr;
  operation->onCompleted([weakChain, weakPrevious, scenePath = std::string(path)](platform::SceneLoadOperation&) {
    const auto target = weakChain.lock();
    if (!target) return;
    target->m_currentLoadScenePath = scenePath;
    if (const auto before = weakPrevious.lock(); before && before != target) before->m_currentLoadScenePath.reset();
  });
  return operation;
}

void BundleManager::ReleaseOne(platform::Object* asset) {
  if (asset != nullptr) {
    for (const auto& chain : m_loadingChains) {
      if (chain->UnLoadAsset(asset)) break;
    }
  }
  const PatchwaySetting* setting = PatchwayX::Setting();
  if (setting != nullptr && setting->AutoReleaseBundle) TryUnLoadBundles();
}

void BundleManager::TryUnLoadBundles() {
  m_needRemoveChains.clear();
  for (const auto& chain : m_loadingChains) {
    if (chain->TryDispose()) m_needRemoveChains.push_back(chain.get());
  }
  std::erase_if(m_loadingChains, [this](const LoadingChain::Ptr& chain) {
    return std::find(m_needRemoveChains.begin(), m_needRemoveChains.end(), chain.get()) != m_needRemoveChains.end();
  });
  m_needRemoveChains.clear();
}

std::shared_ptr<OptionalBundleDownloader> BundleManager::GetDownloaderByGroup(std::string_view groupName) const {
  const auto found = m_groupIndex.find(groupName);
  return found == m_groupIndex.end() ? nullptr : m_optionGroupDownloader[found->second];
}

std::vector<std::shared_ptr<OptionalBundleDownloader>> BundleManager::GetAllOptionBundleDownloader() const {
  return m_optionGroupDownloader;
}

platform::Shader* BundleManager::GetShader(std::string_view name) const {
  const auto found = m_shaders.find(name);
  return found == m_shaders.end() ? nullptr : found->second;
}

}  // namespace Patchway::Runtime
