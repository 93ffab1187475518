// PNG encoding of a frame buffer (stb_image_write), written atomically: a temporary file
// beside the target, then a rename, so a reader never sees half an image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/PixelBuffer.h"

namespace platform {

// The PNG bytes of `image` (RGBA, 8 bits a channel); empty on failure.
std::vector<std::uint8_t> encodePng(const PixelView& image);
// Writes `image` as a PNG file at `path`; false (with a log line) when it cannot.
bool writePngFile(const PixelView& image, const std::string& path);

}  // namespace platform
