// SupplementaryMetadata: the loader of supplementary metadata for code compiled ahead of time.
//
//   registerAotModule(name, entries)   the host declares a module compiled into it, with the
//                                      generic instances its own code holds
//   load(image, mode[, symbols])       checks a MetadataImage against its host module and puts
//                                      it in force; returns a MetadataLoadResult (never throws
//                                      for bad input)
//   isLoaded / loaded                  what is in force in this process (at most one image per
//                                      host module; images are never unloaded)
// Safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/MetadataLoadResult.h"

namespace platform {

struct LoadedMetadata {
  std::string hostModule;
  MetadataMode mode;
  std::vector<std::string> entries;  // as the image lists them
};

class SupplementaryMetadata {
 public:
  // Declares (or redeclares) a module compiled ahead of time into the host.
  static void registerAotModule(std::string name, std::vector<std::string> entries);
  // True when `name` was declared with registerAotModule.
  static bool isAotModule(std::string_view name);

  // Checks `image` (and `debugSymbols`, when not empty) and records it on success.
  static MetadataLoadResult load(std::span<const std::uint8_t> image, MetadataMode mode,
                                 std::span<const std::uint8_t> debugSymbols = {});

  // True when metadata for `hostModule` is in force.
  static bool isLoaded(std::string_view hostModule);
  // Every image in force, in load order.
  static std::vector<LoadedMetadata> loaded();
};

}  // namespace platform
