// Internal to the bundles library: an opened bundle's contents (shared with pool threads),
// decoding one entry into the data of its asset, making the engine object from that data,
// and the resolver that templates and scenes of a bundle use for asset references.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/bundles/AssetDecoder.h"
#include "platform/bundles/BundleFormat.h"
#include "platform/bundles/BundleSource.h"
#include "platform/core/Object.h"
#include "platform/core/SceneData.h"

namespace platform {
class AssetBundle;
}

namespace platform::detail {

struct BundleContents {
  std::shared_ptr<const BundleSource> source;
  BundleToc toc;
};

// Reads and checks the table of contents; throws BundleError. Any thread.
std::shared_ptr<const BundleContents> openBundle(std::shared_ptr<const BundleSource> source);

struct DecodedAsset {
  AssetKind kind = AssetKind::Text;
  std::string name;  // the asset's name: file name without folder and extension
  std::variant<std::monostate, std::string, ImageData, MaterialData, std::vector<ObjectData>> data;
};

// Reads and decodes one entry (not scenes); throws BundleError or JsonError. Any thread.
DecodedAsset decodeAsset(const BundleContents& contents, const TocEntry& entry);

// The cache key of an asset: the lower-cased path, plus "#sprite" for a texture's sprite.
std::string assetKey(std::string_view path, std::type_index type);
// Whether an entry of `kind` can give an object of `type`.
bool kindServes(AssetKind kind, std::type_index type);

// Finds assets named by reference fields of the bundle's templates and scenes: a path in that
// bundle, a name of one of its assets, a path in another loaded bundle, then the resource
// folders. Frame thread.
class BundleAssetResolver final : public AssetResolver {
 public:
  explicit BundleAssetResolver(Ref<AssetBundle> bundle) : m_bundle(std::move(bundle)) {}
  Object* findAsset(std::string_view name, std::type_index type) override;

 private:
  Ref<AssetBundle> m_bundle;
};

}  // namespace platform::detail
