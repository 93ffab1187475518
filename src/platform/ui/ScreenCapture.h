// Screenshots of the UI: the screen as the canvases look now, as pixels, a texture or a
// PNG file.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Texture.h"
#include "platform/ui/PixelBuffer.h"

namespace platform {

class ScreenCapture {
 public:
  // The screen now (UiRenderer::renderScreen on black).
  static PixelBuffer capture();
  // The screen now as a texture named "Screenshot".
  static std::unique_ptr<Texture> captureTexture();
  // Writes the screen now as a PNG file at `path` (replacing it atomically); false, with an
  // error line, when it cannot be written.
  static bool writePng(const std::string& path);
};

}  // namespace platform
