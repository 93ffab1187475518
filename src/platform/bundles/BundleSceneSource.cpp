/*
 * Answers scene lookups from the loaded bundles, reading and parsing the payload anew on each
 * call. The result carries a resolver bound to the bundle it came from, so the scene's asset
 * references are searched there first.
 */
#include "platform/bundles/BundleSceneSource.h"

#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleAssets.h"

namespace platform::detail {

std::unique_ptr<SceneData> BundleSceneSource::tryLoad(std::string_view path) {
  const auto bundles = AssetBundle::loadedBundles();
  for (auto it = bundles.rbegin(); it != bundles.rend(); ++it) {
    AssetBundle* bundle = *it;
    const TocEntry* entry = bundle->contents()->toc.find(path);
    // An asset of another kind at this path does not end the search; a later candidate may still
    // hold the scene.
    if (entry == nullptr || entry->kind != AssetKind::Scene) continue;
    const std::vector<std::byte> payload = readPayload(*bundle->contents()->source, *entry);
    auto data = std::make_unique<SceneData>(SceneData::parse(asText(payload)));
    data->assets = std::make_shared<BundleAssetResolver>(Ref<AssetBundle>(bundle));
    return data;
  }
  return nullptr;
}

void BundleSceneSource::install() {
  // Static, so each call passes the same pointer to the removal and the registration.
  static const auto source = std::make_shared<BundleSceneSource>();
  // Removing first keeps one registration however often this runs.
  SceneManager::removeSource(source);
  SceneManager::addSource(source);
}

}  // namespace platform::detail
