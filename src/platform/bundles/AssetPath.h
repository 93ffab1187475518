// Asset path comparison for bundles: paths are compared case-insensitively by mapping both
// sides to lower case first, with the simple Unicode lower-case mapping (one code point to
// one code point, no locale rules), as the engine does for asset paths.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path with every code point replaced by its simple lower-case mapping (UTF-8 in, UTF-8
// out). Bytes that are not valid UTF-8 are kept as they are.
std::string lowerAssetPath(std::string_view path);

}  // namespace platform
