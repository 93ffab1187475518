/*
 * Fills the default skin with a style per kind of element and finds styles by name. current()
 * builds one shared skin on first use and returns it by reference, so changes to it show in
 * whatever is drawn afterwards. find() returns a pointer into the skin itself, not a copy.
 */
#include "platform/gui/GuiStyle.h"

#include <cctype>

namespace platform {

GuiSkin::GuiSkin() {
  const Color text{0.9f, 0.9f, 0.9f, 1};
  label = {.name = "label", .textColor = text, .padding = {2, 2, 2, 2}, .stretchWidth = true};
  // Padding is listed left, right, top, bottom, so this is 8 at the sides and 4 above and below.
  button = {.name = "button",
            .look = GuiLook::Button,
            .textColor = text,
            .alignment = BoxAlignment::Centre,
            .padding = {8, 8, 4, 4},
            .stretchWidth = true};
  toggle = {.name = "toggle", .look = GuiLook::Toggle, .textColor = text, .padding = {4, 4, 2, 2}};
  box = {.name = "box", .look = GuiLook::Box, .textColor = text, .alignment = BoxAlignment::Top,
         .padding = {6, 6, 6, 6}, .stretchWidth = true};
  window = {.name = "window", .look = GuiLook::Window, .textColor = text, .alignment = BoxAlignment::Top,
            .padding = {6, 6, 4, 6}};
  scrollView = {.name = "scrollview", .padding = {0, 0, 0, 0}, .stretchWidth = true};
}

GuiSkin& GuiSkin::current() {
  static GuiSkin skin;
  return skin;
}

const TextStyle* GuiSkin::find(std::string_view name) const {
  auto same = [name](const std::string& other) {
    if (other.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      // tolower is undefined for negative values, hence the casts.
      if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(other[i]))) {
        return false;
      }
    }
    return true;
  };
  for (const TextStyle* style : {&label, &button, &toggle, &box, &window, &scrollView}) {
    if (same(style->name)) return style;
  }
  return nullptr;
}

}  // namespace platform
