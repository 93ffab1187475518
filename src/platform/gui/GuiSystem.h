// The GUI around its events: input, what it drew, and its frames.
//
//   GuiInput    the pointer, injected (tests, tools, the demo): position, press, wheel
//   GuiRecord   one element drawn in the last GUI frame, while recording is on
//   GuiSystem   the GUI's lifetime and frames. It starts with the first Gui call of a GUI
//               event, then begins a GUI frame before each frame's GUI events and ends it
//               after them, drawing it with Dear ImGui's OpenGL 3 backend on the render
//               context into the GUI's own target; capture() reads the last frame back. A
//               frame without a GUI call ends it until the next call.
// Frame thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class GuiInput {
 public:
  static void setPointer(Vector2 position);
  // No pointer over the screen.
  static void clearPointer();
  static void setPressed(bool pressed);
  // Wheel steps for the next GUI frame; positive scrolls towards the top.
  static void addWheel(float steps);
  static std::optional<Vector2> pointer();
  static bool pressed();
};

enum class GuiElement { Label, Button, RepeatButton, Toggle, ToolbarButton, ScrollView, Window };

struct GuiRecord {
  GuiElement element;
  std::string text;  // as given, tags included
  UiRect rect;       // screen pixels
  bool on = false;   // a toggle that is on, the selected toolbar button
};

class GuiSystem {
 public:
  static bool started();
  // Ends the GUI and drops its state; the next Gui call starts afresh.
  static void shutdown();

  // Keeps a record of each frame's elements (off by default: it costs a copy of each text).
  static void setRecording(bool on);
  // The elements of the last ended GUI frame, in drawing order.
  static const std::vector<GuiRecord>& lastFrame();
  // The first recorded element whose text is `text` (of `element` when given), or null.
  static const GuiRecord* find(std::string_view text, std::optional<GuiElement> element = std::nullopt);

  // True when the GUI draws on a render context.
  static bool hasRenderer();
  // The last GUI frame drawn over `background`, top row first; nothing without a renderer.
  static std::unique_ptr<Texture> capture(Color background = Color{0.11f, 0.12f, 0.14f, 1});
  // Writes capture(background) as a PNG file; false (logged) when it cannot.
  static bool writePng(const std::string& path, Color background = Color{0.11f, 0.12f, 0.14f, 1});
  // GUI frames ended so far.
  static std::uint64_t frameCount();
};

}  // namespace platform
