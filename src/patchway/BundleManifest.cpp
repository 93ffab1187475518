#include "patchway/BundleManifest.h"

#include "platform/io/Files.h"
#include "platform/json/Json.h"

namespace Patchway::Runtime {
namespace {
namespace json = boost::json;
using platform::JsonCodec;
using platform::JsonReadContext;

// The engine serialiser's rules, spelt out per field so that the shared lists and entries
// keep their sharing: a missing key keeps the default, a value of the wrong kind keeps it too,
// null reads as absent, extra keys are ignored.
template <class T>
void readField(const json::object& object, std::string_view key, T& out, const JsonReadContext& ctx) {
  if (const auto* value = object.if_contains(key)) JsonCodec<T>::read(*value, out, ctx);
}

void readList(const json::object& object, std::string_view key, Bundle::TextList& out, const JsonReadContext& ctx) {
  const auto* value = object.if_contains(key);
  if (value == nullptr) return;
  if (value->is_null()) {
    out.reset();
  } else if (value->is_array()) {
    auto list = std::make_shared<std::vector<std::string>>();
    JsonCodec<std::vector<std::string>>::read(*value, *list, ctx);
    out = std::move(list);
  }
}

json::value writeList(const Bundle::TextList& list) {
  return list ? JsonCodec<std::vector<std::string>>::write(*list) : json::value(nullptr);
}

void readBundle(const json::value& value, Bundle& out, const JsonReadContext& ctx) {
  const auto* object = value.if_object();
  if (object == nullptr) return;
  readField(*object, "BundleName", out.BundleName, ctx);
  readList(*object, "Assets", out.Assets, ctx);
  readList(*object, "Dependencies", out.Dependencies, ctx);
  readField(*object, "Hash", out.Hash, ctx);
  readField(*object, "Size", out.Size, ctx);
  readField(*object, "Group", out.Group, ctx);
  readField(*object, "OptionBundle", out.OptionBundle, ctx);
  readField(*object, "ShaderBundle", out.ShaderBundle, ctx);
  readField(*object, "InstallBundle", out.InstallBundle, ctx);
}

json::value writeBundle(const Bundle& in) {
  json::object object;
  object.reserve(9);
  object.emplace("BundleName", JsonCodec<std::optional<std::string>>::write(in.BundleName));
  object.emplace("Assets", writeList(in.Assets));
  object.emplace("Dependencies", writeList(in.Dependencies));
  object.emplace("Hash", JsonCodec<std::optional<std::string>>::write(in.Hash));
  object.emplace("Size", JsonCodec<std::int64_t>::write(in.Size));
  object.emplace("Group", JsonCodec<std::optional<std::string>>::write(in.Group));
  object.emplace("OptionBundle", in.OptionBundle);
  object.emplace("ShaderBundle", in.ShaderBundle);
  object.emplace("InstallBundle", in.InstallBundle);
  return object;
}

}  // namespace

std::shared_ptr<BundleManifest> BundleManifest::FromJson(std::string_view json) {
  if (json.empty()) return nullptr;
  const json::value root = platform::parseJson(json);
  // Valid JSON that is not an object (an array, a number, null) is no manifest either; a
  // reader that took it for an empty one would report a release without bundles.
  const auto* object = root.if_object();
  if (object == nullptr) throw platform::JsonError("a bundle manifest must be a JSON object");
  const JsonReadContext ctx;
  auto manifest = std::make_shared<BundleManifest>();
  readField(*object, "Version", manifest->Version, ctx);
  if (const auto* bundles = object->if_contains("Bundles")) {
    if (bundles->is_null()) {
      manifest->Bundles.reset();
    } else if (const auto* array = bundles->if_array()) {
      BundleList& list = manifest->Bundles.emplace();
      list.reserve(array->size());
      for (const auto& item : *array) {
        auto bundle = std::make_shared<Bundle>();
        readBundle(item, *bundle, ctx);
        list.push_back(std::move(bundle));
      }
    }
  }
  return manifest;
}

std::string BundleManifest::ToJson() const {
  json::object object;
  object.emplace("Version", JsonCodec<std::optional<std::string>>::write(Version));
  if (Bundles) {
    json::array array;
    array.reserve(Bundles->size());
    for (const auto& bundle : *Bundles) array.push_back(bundle ? writeBundle(*bundle) : json::value(nullptr));
    object.emplace("Bundles", std::move(array));
  } else {
    object.emplace("Bundles", nullptr);
  }
  return platform::serializeJson(object, platform::Indent::Compact);
}

void BundleManifest::WriteToFile(const std::filesystem::path& path) const {
  platform::Files::replaceAtomically(path, ToJson());
}

std::shared_ptr<Bundle> BundleManifest::GetBundleByName(std::string_view bundleName) {
  if (!Bundles) return nullptr;
  if (!m_nameCache) {
    m_nameCache.emplace();
    m_nameCache->reserve(Bundles->size());
    // An entry without a name cannot be looked up by one; it stays in the list only.
    for (const auto& entry : *Bundles)
      if (entry && entry->BundleName) m_nameCache->insert_or_assign(*entry->BundleName, entry);
  }
  const auto it = m_nameCache->find(bundleName);
  return it == m_nameCache->end() ? nullptr : it->second;
}

void BundleManifest::UpdateBundleData(const std::shared_ptr<Bundle>& bundle) {
  if (!bundle) return;
  if (!Bundles) Bundles.emplace();
  if (!bundle->BundleName) {
    GetBundleByName({});  // the cache must exist before the list grows, as for named entries
    Bundles->push_back(bundle);
    return;
  }
  if (const auto found = GetBundleByName(*bundle->BundleName)) {
    found->CopyFrom(*bundle);
    return;
  }
  Bundles->push_back(bundle);
  m_nameCache->insert_or_assign(*bundle->BundleName, bundle);
}

}  // namespace Patchway::Runtime
