// Test support for the update flow: releases on a download-server root (bundle files under
// their hashed names and the remote "PatchManifest.json"), manifests written as the device or
// the app package holds them, and folder snapshots to compare runs.
//
//   flowtest::Release release(root.path(), "2.0");
//   release.add({.name = "ui_main.ab", .bytes = "..."}).add({.name = "base", .hash = "h1"});
//   release.publish();                     // files + manifest under <root>/line/Bundles/Android
//   flowtest::writeManifest(path, release.entries({"ui_main.ab"}), "1.0");
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "patchway/Bundle.h"
#include "patchway/BundleManifest.h"

namespace flowtest {

namespace fs = std::filesystem;

// The release line and platform folder the tests serve: "<root>/line/Bundles/Android".
inline constexpr const char* kSub = "line";
inline constexpr const char* kDownloadPath = "/line/Bundles/Android";

struct BundleSpec {
  std::string name;
  std::string bytes;
  std::string hash = {};  // empty: derived from the bytes
  bool optional = false;
  std::vector<std::string> dependencies = {};
  std::vector<std::string> assets = {};
};

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A short content hash (FNV-1a, hex): different bytes give different names on the server.
inline std::string hashOf(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// name + "." + hash + extension (the last dot and what follows; none when the dot ends it).
inline std::string downloadName(const std::string& name, const std::string& hash) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size())
    return (dot == std::string::npos ? name : name.substr(0, dot)) + "." + hash;
  return name.substr(0, dot) + "." + hash + name.substr(dot);
}

inline std::shared_ptr<Patchway::Runtime::Bundle> entryOf(const BundleSpec& spec) {
  auto bundle = std::make_shared<Patchway::Runtime::Bundle>();
  bundle->BundleName = spec.name;
  bundle->Assets = std::make_shared<std::vector<std::string>>(spec.assets);
  bundle->Dependencies = std::make_shared<std::vector<std::string>>(spec.dependencies);
  bundle->Hash = spec.hash.empty() ? hashOf(spec.bytes) : spec.hash;
  bundle->Size = static_cast<std::int64_t>(spec.bytes.size());
  bundle->Group = spec.optional ? std::optional<std::string>("extras") : std::nullopt;
  bundle->OptionBundle = spec.optional;
  return bundle;
}

// A manifest of these entries, in this order.
inline std::string manifestJson(const std::vector<std::shared_ptr<Patchway::Runtime::Bundle>>& entries,
                                const std::optional<std::string>& version) {
  Patchway::Runtime::BundleManifest manifest;
  manifest.Version = version;
  manifest.Bundles.emplace(entries);
  return manifest.ToJson();
}

inline void writeManifest(const fs::path& path, const std::vector<std::shared_ptr<Patchway::Runtime::Bundle>>& entries,
                          const std::optional<std::string>& version) {
  writeFile(path, manifestJson(entries, version));
}

class Release {
 public:
  Release(fs::path serverRoot, std::string version) : m_root(std::move(serverRoot)), m_version(std::move(version)) {}

  Release& add(BundleSpec spec) {
    m_specs.push_back(std::move(spec));
    return *this;
  }
  // The bundle files and the manifest on the server.
  void publish() const {
    for (const BundleSpec& spec : m_specs) writeFile(folder() / downloadName(spec.name, entryOf(spec)->Hash.value()), spec.bytes);
    writeManifest(folder() / "PatchManifest.json", entries(), m_version);
  }
  fs::path folder() const { return m_root / "line/Bundles/Android"; }
  // The server path of a bundle's file ("/line/Bundles/Android/ui_main.<hash>.ab").
  std::string path(const std::string& name) const {
    return std::string(kDownloadPath) + "/" + downloadName(name, entryOf(spec(name))->Hash.value());
  }
  const BundleSpec& spec(const std::string& name) const {
    for (const BundleSpec& s : m_specs)
      if (s.name == name) return s;
    throw std::runtime_error("no bundle " + name);
  }
  const std::vector<BundleSpec>& specs() const { return m_specs; }
  // Fresh entries of all bundles, or of the named ones in the given order.
  std::vector<std::shared_ptr<Patchway::Runtime::Bundle>> entries(const std::vector<std::string>& names = {}) const {
    std::vector<std::shared_ptr<Patchway::Runtime::Bundle>> out;
    if (names.empty()) {
      for (const BundleSpec& s : m_specs) out.push_back(entryOf(s));
    } else {
      for (const std::string& name : names) out.push_back(entryOf(spec(name)));
    }
    return out;
  }
  const std::string& version() const { return m_version; }

 private:
  fs::path m_root;
  std::string m_version;
  std::vector<BundleSpec> m_specs;
};

// Every regular file directly in `folder`, name -> bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path());
  return files;
}


}  // namespace flowtest
