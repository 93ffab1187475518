// Internal: draws the GUI's frames with Dear ImGui's OpenGL 3 backend on the render context,
// into a target of the screen's size, and reads the last one back.
#pragma once

#include <imgui.h>

#include <memory>
#include <optional>

#include "platform/core/Texture.h"
#include "platform/ui/UiGeometry.h"

namespace platform::detail {

class GuiRenderer {
 public:
  // A renderer on the render context; null (logged once) when there is none.
  static std::unique_ptr<GuiRenderer> create();
  // True once when the render context differs from `seen` (which it updates): worth a try.
  static bool contextChanged(const void*& seen);
  virtual ~GuiRenderer() = default;

  // False once the render context it drew on is gone.
  virtual bool onCurrentContext() const = 0;

  // Before ImGui::NewFrame.
  virtual void newFrame() = 0;
  // Draws a rendered frame into the GUI target (cleared first).
  virtual void draw(ImDrawData* data) = 0;
  // Uploads the font atlas again after a rebuild.
  virtual void reloadFonts() = 0;
  // The last frame drawn over `background` (premultiplied GUI pixels over an opaque colour).
  virtual std::unique_ptr<Texture> readBack(Color background) = 0;
};

}  // namespace platform::detail
