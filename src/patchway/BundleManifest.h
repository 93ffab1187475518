// The bundle manifest: the bundles of one release with their entries (Bundle.h). The same
// record serves the server's manifest, the one shipped in the app package and the local one
// that records which bundle versions are on the device.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "patchway/Bundle.h"

namespace Patchway::Runtime {

class BundleManifest {
 public:
  // Entries are shared objects: UpdateBundleData may insert an entry another manifest holds.
  using BundleList = std::vector<std::shared_ptr<Bundle>>;

  std::optional<std::string> Version;  // the release's version text
  std::optional<BundleList> Bundles;   // in file order; absent in a manifest made in memory

  // Reads the JSON form with the engine's serialiser (missing keys keep their defaults,
  // extra keys are ignored). Empty text gives null; text that is not JSON raises JsonError.
  static std::shared_ptr<BundleManifest> FromJson(std::string_view json);
  // The JSON form, compact: "Version" then "Bundles", each entry's keys in field order.
  std::string ToJson() const;
  // Replaces the file at `path` with ToJson() as UTF-8: temporary beside it, flush, rename.
  void WriteToFile(const std::filesystem::path& path) const;
  // The same, unless the file already holds exactly these bytes; true when it wrote.
  bool WriteToFileIfChanged(const std::filesystem::path& path) const;

  // The entry of that name (exact, case-sensitive), the later one when two share it. Builds
  // the name cache from Bundles at the first call and never rebuilds it.
  std::shared_ptr<Bundle> GetBundleByName(std::string_view bundleName);
  // Records that the given entry's version is present: copies it into the entry of the same
  // name, or appends the given object itself when there is none.
  void UpdateBundleData(const std::shared_ptr<Bundle>& bundle);

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using NameCache = std::unordered_map<std::string, std::shared_ptr<Bundle>, NameHash, std::equal_to<>>;

  std::optional<NameCache> m_nameCache;  // null until the first look-up
};

}  // namespace Patchway::Runtime
