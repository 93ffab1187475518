// Styles of the immediate-mode GUI (Gui.h).
//
//   GuiOptions  size options of one element: fixed width/height, minimum width/height,
//               expand width/height (null: the element's default)
//   GuiLook     the background an element draws: none, box, button, toggle, window
//   TextStyle   how an element looks and sizes: look, font size, bold, the text colour of its
//               normal state, alignment, fixed size, padding, rich text on or off, stretching
//   GuiSkin     the skin's styles (label, button, toggle, box, window, scroll view), looked up
//               by name ("Box", "button"); styles are values, so a copy is a new style
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/TextLayout.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

struct GuiOptions {
  std::optional<float> width{};
  std::optional<float> height{};
  std::optional<float> minWidth{};
  std::optional<float> minHeight{};
  std::optional<bool> expandWidth{};
  std::optional<bool> expandHeight{};
};

enum class GuiLook { None, Box, Button, Toggle, Window };

struct GuiEdges {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

struct TextStyle {
  std::string name;
  GuiLook look = GuiLook::None;
  int fontSize = 0;  // pixels; 0: the skin's font size
  bool bold = false;
  Color textColor = Color::white();  // of the normal state
  BoxAlignment alignment = BoxAlignment::TopLeft;
  float fixedWidth = 0;  // 0: sized by the content
  float fixedHeight = 0;
  GuiEdges padding;
  bool richText = true;     // colour, size and bold tags are read, not shown
  bool stretchWidth = false;   // takes the width the group offers
  bool stretchHeight = false;  // takes the height the group offers
};

class GuiSkin {
 public:
  GuiSkin();

  int fontSize = 16;  // of styles that leave it 0
  float spacing = 4;  // between neighbouring elements of a group
  float titleHeight = 24;  // of a window's title strip
  TextStyle label;
  TextStyle button;
  TextStyle toggle;
  TextStyle box;
  TextStyle window;
  TextStyle scrollView;

  // The skin in use. Frame thread.
  static GuiSkin& current();
  // The style of that name, case-blind ("Box", "box"); null when the skin has none.
  const TextStyle* find(std::string_view name) const;
  // The font size `style` draws at.
  int fontSizeOf(const TextStyle& style) const { return style.fontSize > 0 ? style.fontSize : fontSize; }
};

}  // namespace platform
