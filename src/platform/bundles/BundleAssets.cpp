/*
 * Opens bundles, decodes their entries into asset data and resolves asset names to objects.
 * openBundle pairs the table of contents with the source it was read from, and decodeAsset later
 * uses both to fetch and decode one payload. The resolver searches its own bundle by path and then
 * by bare name, using the same naming rule that decodeAsset applies to assets. Other loaded
 * bundles and the resource folders come after that.
 */
#include "platform/bundles/BundleAssets.h"

#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/AssetPath.h"
#include "platform/bundles/BundleError.h"
#include "platform/bundles/Material.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Texture.h"

namespace platform::detail {
namespace {

constexpr std::string_view kSpriteSuffix = "#sprite";

// Known compound suffixes first, so "ui/red.mat.json" is named "red".
std::string nameOfPath(std::string_view path) {
  const auto slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string lower = lowerAssetPath(file);
  // The match uses the lowered name but the cut is made in the original, so "UI/Red.MAT.json"
  // gives "Red". The suffixes are ASCII and take the same number of bytes in both. The strict size
  // test keeps a file named just ".mat.json" from ending up with an empty name.
  for (std::string_view suffix : {".mat.json", ".prefab.json", ".scene.json"}) {
    if (lower.size() > suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0)
      return std::string(file.substr(0, file.size() - suffix.size()));
  }
  const auto dot = file.rfind('.');
  // Only the last extension goes, so "a.b.png" gives "a.b"; a leading dot is not an extension, so
  // ".hidden" stays whole.
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace

std::shared_ptr<const BundleContents> openBundle(std::shared_ptr<const BundleSource> source) {
  auto contents = std::make_shared<BundleContents>();
  // The table must be read before the next line moves `source` away.
  contents->toc = readBundleToc(*source);
  contents->source = std::move(source);
  return contents;
}

DecodedAsset decodeAsset(const BundleContents& contents, const TocEntry& entry) {
  DecodedAsset decoded;
  decoded.kind = entry.kind;
  decoded.name = nameOfPath(entry.path);
  // This read stays outside the try block because the sources already put their own name in their
  // errors.
  const std::vector<std::byte> payload = readPayload(*contents.source, entry);
  const std::string where = contents.source->describe() + ": asset \"" + entry.path + "\": ";
  try {
    switch (entry.kind) {
      case AssetKind::Text: decoded.data = std::string(asText(payload)); break;
      case AssetKind::Texture: decoded.data = decodePng(payload); break;
      case AssetKind::Material: decoded.data = parseMaterial(asText(payload)); break;
      case AssetKind::ObjectTemplate: decoded.data = SceneData::parse(asText(payload)).objects; break;
      // Thrown inside the try block so that it gains the source and path prefix like any decode
      // failure.
      case AssetKind::Scene: throw BundleError("a scene is loaded through the scene manager, not as an asset");
    }
  } catch (const std::exception& error) {
    throw BundleError(where + error.what());
  }
  return decoded;
}

// A texture and its sprite come from one entry but are different objects, so they need separate
// keys: "UI/Hero.png" gives "ui/hero.png" and "ui/hero.png#sprite".
std::string assetKey(std::string_view path, std::type_index type) {
  std::string key = lowerAssetPath(path);
  if (type == typeid(Sprite)) key += kSpriteSuffix;
  return key;
}

// Types are compared exactly, without regard to inheritance; only Object and Asset act as
// wildcards, and even they exclude scenes.
bool kindServes(AssetKind kind, std::type_index type) {
  if (type == typeid(Object) || type == typeid(Asset)) return kind != AssetKind::Scene;
  switch (kind) {
    case AssetKind::Text: return type == typeid(TextAsset);
    case AssetKind::Texture: return type == typeid(Texture) || type == typeid(Sprite);
    case AssetKind::Material: return type == typeid(Material);
    case AssetKind::ObjectTemplate: return type == typeid(ObjectTemplate);
    case AssetKind::Scene: return false;
  }
  return false;
}

Object* BundleAssetResolver::findAsset(std::string_view name, std::type_index type) {
  if (AssetBundle* bundle = m_bundle.get()) {
    // A path match ends the search, whatever loadAsset gives back.
    if (bundle->contains(name)) return bundle->loadAsset(name, type);
    for (const TocEntry& entry : bundle->contents()->toc.entries) {
      // Unlike paths, bare names compare case-sensitively. The kind test lets a texture request
      // pass over a material of the same name; among several fits, the first in file order wins.
      if (entry.kind != AssetKind::Scene && kindServes(entry.kind, type) && nameOfPath(entry.path) == name)
        return bundle->loadAsset(entry.path, type);
    }
  }
  for (AssetBundle* other : AssetBundle::loadedBundles()) {
    // Other bundles are matched by path only, never by bare name.
    if (other != m_bundle.get() && other->contains(name)) return other->loadAsset(name, type);
  }
  return resourcesAssetResolver()->findAsset(name, type);
}

}  // namespace platform::detail
