// The UI's software raster: lays out and draws the canvases of the open scenes (then those
// of the persistent scene) into a frame buffer. Root canvases draw in `sortingOrder`, ties
// in scene order; inside one, an object's graphics draw before (under) its children.
// Hidden objects and disabled graphics are skipped. Frame thread.
#pragma once

#include <vector>

#include "platform/ui/PixelBuffer.h"

namespace platform {

class Canvas;

class UiRenderer {
 public:
  // Rebuilds the layouts of the active root canvases, then draws them over `target`
  // (which keeps what it holds underneath).
  static void render(PixelBuffer& target);
  // A new buffer of the screen's size, cleared to `background`, with the UI drawn on it.
  static PixelBuffer renderScreen(Color background = Color::black());
  // The active root canvases in drawing order.
  static std::vector<Canvas*> rootCanvases();
};

}  // namespace platform
