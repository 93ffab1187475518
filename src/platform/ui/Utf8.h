// UTF-8 text to code points for the text raster. Malformed bytes (stray continuation bytes,
// overlong forms, surrogates, cut sequences) each become U+FFFD, so drawing never fails.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The code points of `text`, malformed sequences replaced by U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace platform
