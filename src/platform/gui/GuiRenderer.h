// Internal: draws the GUI's frames with Dear ImGui's OpenGL 3 backend on the render context,
// into a target of the screen's size, and reads the last one back.
#pragma once

#include <imgui.h>

#include <memory>

#include "platform/ui/PixelBuffer.h"

namespace platform::detail {

class GuiRenderer {
 public:
  // A renderer on the render context; null (logged once) when there is none.
  static std::unique_ptr<GuiRenderer> create();
  virtual ~GuiRenderer() = default;

  // Before ImGui::NewFrame.
  virtual void newFrame() = 0;
  // Draws a rendered frame into the GUI target (cleared first).
  virtual void draw(ImDrawData* data) = 0;
  // Uploads the font atlas again after a rebuild.
  virtual void reloadFonts() = 0;
  // The last frame drawn over `background` (premultiplied GUI pixels over an opaque colour).
  virtual PixelBuffer readBack(Color background) = 0;
};

}  // namespace platform::detail
