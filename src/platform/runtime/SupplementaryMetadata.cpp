#include "platform/runtime/SupplementaryMetadata.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/runtime/CodeModuleLoader.h"
#include "platform/runtime/MetadataImage.h"

namespace platform {
namespace {

struct MetadataState {
  std::mutex mutex;
  std::map<std::string, std::set<std::string>, std::less<>> aotModules;
  std::vector<LoadedMetadata> loaded;

  bool isLoaded(std::string_view host) const {
    return std::any_of(loaded.begin(), loaded.end(), [&](const LoadedMetadata& m) { return m.hostModule == host; });
  }
};

MetadataState& state() {
  static MetadataState* shared = new MetadataState();
  return *shared;
}

}  // namespace

std::string_view toString(MetadataLoadResult result) {
  switch (result) {
    case MetadataLoadResult::Loaded: return "Loaded";
    case MetadataLoadResult::BadImage: return "BadImage";
    case MetadataLoadResult::NotImplemented: return "NotImplemented";
    case MetadataLoadResult::NoMatchingAotModule: return "NoMatchingAotModule";
    case MetadataLoadResult::SupersetNeedsAotModule: return "SupersetNeedsAotModule";
    case MetadataLoadResult::AlreadyLoaded: return "AlreadyLoaded";
    case MetadataLoadResult::InvalidMode: return "InvalidMode";
    case MetadataLoadResult::BadDebugSymbols: return "BadDebugSymbols";
  }
  return "Unknown";
}

void SupplementaryMetadata::registerAotModule(std::string name, std::vector<std::string> entries) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.aotModules[std::move(name)] = std::set<std::string>(entries.begin(), entries.end());
}

bool SupplementaryMetadata::isAotModule(std::string_view name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.aotModules.find(name) != s.aotModules.end();
}

MetadataLoadResult SupplementaryMetadata::load(std::span<const std::uint8_t> image, MetadataMode mode,
                                               std::span<const std::uint8_t> debugSymbols) {
  if (mode != MetadataMode::Exact && mode != MetadataMode::Superset) return MetadataLoadResult::InvalidMode;
  // Read in place: a refused image (most often one already in force) costs no copy of its entries.
  MetadataImageView parsed;
  if (const auto read = MetadataImageView::decode(image, parsed); read != MetadataLoadResult::Loaded) return read;
  const std::string_view hostName = parsed.hostModule();
  if (!debugSymbols.empty() && !MetadataImage::isDebugSymbolsFor(debugSymbols, hostName)) {
    return MetadataLoadResult::BadDebugSymbols;
  }
  // Asked before taking the lock: the code-module table has a lock of its own.
  const bool hostIsCode = CodeModuleLoader::isLoaded(hostName);

  auto& s = state();
  std::lock_guard lock(s.mutex);
  const auto host = s.aotModules.find(hostName);
  if (host == s.aotModules.end()) {
    return hostIsCode && mode == MetadataMode::Superset ? MetadataLoadResult::SupersetNeedsAotModule
                                                        : MetadataLoadResult::NoMatchingAotModule;
  }
  if (s.isLoaded(hostName)) return MetadataLoadResult::AlreadyLoaded;
  // The image's entries are distinct, so holding every host entry (and, when exact, no more)
  // is the fit.
  const auto& required = host->second;
  const bool fits = (mode == MetadataMode::Superset || parsed.entries().size() == required.size()) &&
                    std::all_of(required.begin(), required.end(),
                                [&](const std::string& entry) { return parsed.contains(entry); });
  if (!fits) return MetadataLoadResult::NoMatchingAotModule;
  s.loaded.push_back({std::string(hostName), mode,
                      std::vector<std::string>(parsed.entries().begin(), parsed.entries().end())});
  return MetadataLoadResult::Loaded;
}

bool SupplementaryMetadata::isLoaded(std::string_view hostModule) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.isLoaded(hostModule);
}

std::vector<LoadedMetadata> SupplementaryMetadata::loaded() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.loaded;
}

}  // namespace platform
