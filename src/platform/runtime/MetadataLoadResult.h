// Result codes of the supplementary-metadata loader (SupplementaryMetadata::load), and the
// names the loader gives them in log lines.
#pragma once

#include <string_view>

namespace platform {

enum class MetadataLoadResult : int {
  Loaded = 0,                  // the metadata is in force
  BadImage = 1,                // the bytes are not a valid metadata image
  NotImplemented = 2,          // an image format version this loader does not implement
  NoMatchingAotModule = 3,     // no ahead-of-time module of that name, or (exact mode) not the same entries
  SupersetNeedsAotModule = 4,  // superset mode, but the host module was loaded as code, not compiled ahead of time
  AlreadyLoaded = 5,           // metadata for this host module is loaded already
  InvalidMode = 6,             // a mode other than exact (0) and superset (1)
  BadDebugSymbols = 7,         // a debug-symbol file was given and is not one for this image
};

// How an image must fit its host module.
enum class MetadataMode : int {
  Exact = 0,     // the image lists exactly the host module's entries
  Superset = 1,  // the image lists at least the host module's entries
};

// "Loaded", "BadImage", ...; "Unknown" for a value outside the enumeration.
std::string_view toString(MetadataLoadResult result);

}  // namespace platform
