/*
 * Each capture renders a fresh frame, so two calls in a row lay out and draw the UI twice.
 */
#include "platform/ui/ScreenCapture.h"

#include "platform/ui/PngFile.h"
#include "platform/ui/UiRenderer.h"

namespace platform {

PixelBuffer ScreenCapture::capture() { return UiRenderer::renderScreen(); }

std::unique_ptr<Texture> ScreenCapture::captureTexture() {
  PixelBuffer frame = capture();
  return std::make_unique<Texture>("Screenshot", frame.width(), frame.height(), frame.rgba());
}

// The temporary buffer lives until the whole expression ends, so its view stays valid during the
// write.
bool ScreenCapture::writePng(const std::string& path) { return writePngFile(capture().view(), path); }

}  // namespace platform
