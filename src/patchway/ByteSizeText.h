// The byte-size text of the update screen and the group downloader: "{0}B" below 1024 bytes,
// "{0:.00}KB" below 1048576 bytes, "{0:.00}MB" from there on, the kilobyte and megabyte values
// taken in single precision and rounded to two decimals, halves away from zero.
#pragma once

#include <cstdint>
#include <string>

namespace Patchway::Runtime {

std::string ByteSizeText(std::uint64_t byteCount);

}  // namespace Patchway::Runtime
