#include "patchway/BundleManifest.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <charconv>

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

// Writing goes straight to text, in the serialiser's compact form and escaping (a test
// holds the two byte-equal): a manifest has tens of thousands of small strings, and a
// value tree in between would cost three times the time of the text itself.
void writeString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t plain = 0;  // start of the run of characters copied as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out.push_back('"');
}

void writeText(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    writeString(out, *text);
  } else {
    out += "null";
  }
}

void writeList(std::string& out, const Bundle::TextList& list) {
  if (!list) {
    out += "null";
    return;
  }
  out.push_back('[');
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (i > 0) out.push_back(',');
    writeString(out, (*list)[i]);
  }
  out.push_back(']');
}

void writeBundle(std::string& out, const Bundle& in) {
  out += "{\"BundleName\":";
  writeText(out, in.BundleName);
  out += ",\"Assets\":";
  writeList(out, in.Assets);
  out += ",\"Dependencies\":";
  writeList(out, in.Dependencies);
  out += ",\"Hash\":";
  writeText(out, in.Hash);
  out += ",\"Size\":";
  char number[24];
  out.append(number, std::to_chars(number, number + sizeof number, in.Size).ptr);
  out += ",\"Group\":";
  writeText(out, in.Group);
  out += in.OptionBundle ? ",\"OptionBundle\":true" : ",\"OptionBundle\":false";
  out += in.ShaderBundle ? ",\"ShaderBundle\":true" : ",\"ShaderBundle\":false";
  out += in.InstallBundle ? ",\"InstallBundle\":true}" : ",\"InstallBundle\":false}";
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

}  // namespace

std::shared_ptr<BundleManifest> BundleManifest::FromJson(std::string_view json) {
  if (json.empty()) return nullptr;
  // The value tree lives in one arena for the read: it is dropped as a whole afterwards.
  json::monotonic_resource arena;
  json::parse_options options;
  options.max_depth = 256;
  boost::system::error_code error;
  const json::value root = json::parse(json::string_view(json.data(), json.size()), error, &arena, options);
  if (error) throw platform::JsonError("not JSON: " + error.message());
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
    } else {
      // Same reason as above: a list that is not a list must not read as "no bundles".
      throw platform::JsonError("\"Bundles\" of a bundle manifest must be an array");
    }
  }
  return manifest;
}

std::string BundleManifest::ToJson() const {
  std::string out;
  out.reserve(64 + (Bundles ? Bundles->size() * 256 : 0));
  out += "{\"Version\":";
  writeText(out, Version);
  out += ",\"Bundles\":";
  if (!Bundles) {
    out += "null}";
    return out;
  }
  out.push_back('[');
  for (std::size_t i = 0; i < Bundles->size(); ++i) {
    if (i > 0) out.push_back(',');
    if (const auto& bundle = (*Bundles)[i]) {
      writeBundle(out, *bundle);
    } else {
      out += "null";
    }
  }
  out += "]}";
  return out;
}

void BundleManifest::WriteToFile(const std::filesystem::path& path) const {
  platform::Files::replaceAtomically(path, ToJson());
}

bool BundleManifest::WriteToFileIfChanged(const std::filesystem::path& path) const {
  const std::string json = ToJson();
  if (platform::Files::holdsExactly(path, json)) return false;
  platform::Files::replaceAtomically(path, json);
  return true;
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
