// The immediate-mode GUI: what components draw in drawGui(), over Dear ImGui.
//
// Every call is made inside a GUI event (a component's drawGui(), frame phase 6); each event
// draws everything again. Elements are laid out in groups: the screen is a vertical group,
// begin/end calls open vertical and horizontal groups ("box" groups draw the skin's box
// behind them), and a window's content is a vertical group of its own. An element's size is
// its content's (or the style's fixed size), raised by the minimum options and set by the
// fixed ones; elements that stretch take the room their group offers, and flexible spaces share
// what is left along the group. Groups size from what they held in the previous event, so a
// layout settles in the second frame after it changes.
//
//   label, button (true in the event it is clicked: pressed and released on it), repeatButton
//   (true in every event while it is held, from the press on), toggle (its new state), toolbar
//   (the selected index), scroll views (the offset after wheel and clamping), space,
//   flexibleSpace, window (its new rectangle), dragWindow (the window follows a drag)
//
// Texts take rich-text tags (RichText.h) unless the style turns them off. The layer draws only
// what lies in view; isVisible() lets a long list skip building rows nobody sees. Frame thread.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/gui/GuiStyle.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class Gui {
 public:
  // A window with `id` at `rect`: its title strip shows `title`, `content(id)` draws inside.
  // Returns the rectangle after this event: moved by a drag, at least `rect`'s size and as big
  // as the content needs.
  static UiRect window(int id, const UiRect& rect, const std::function<void(int)>& content, std::string_view title,
                       const GuiOptions& options = {});
  // Inside a window's content, after its elements: a press anywhere on the window that no
  // element took drags the window.
  static void dragWindow();

  static void beginVertical(const GuiOptions& options = {});
  static void beginVertical(const TextStyle& style, const GuiOptions& options = {});
  // With the skin's style of that name ("box"); a name the skin lacks draws no background.
  static void beginVertical(std::string_view skinStyle, const GuiOptions& options = {});
  static void endVertical();
  static void beginHorizontal(const GuiOptions& options = {});
  static void beginHorizontal(const TextStyle& style, const GuiOptions& options = {});
  static void beginHorizontal(std::string_view skinStyle, const GuiOptions& options = {});
  static void endHorizontal();

  static void label(std::string_view text, const GuiOptions& options = {});
  static void label(std::string_view text, const TextStyle& style, const GuiOptions& options = {});
  static bool button(std::string_view text, const GuiOptions& options = {});
  static bool button(std::string_view text, const TextStyle& style, const GuiOptions& options = {});
  static bool repeatButton(std::string_view text, const GuiOptions& options = {});
  static bool repeatButton(std::string_view text, const TextStyle& style, const GuiOptions& options = {});
  static bool toggle(bool value, std::string_view text, const GuiOptions& options = {});
  static bool toggle(bool value, std::string_view text, const TextStyle& style, const GuiOptions& options = {});
  // Buttons side by side sharing the toolbar's width; the selected one draws pressed.
  static int toolbar(int selected, std::span<const std::string> texts, const TextStyle& style,
                     const GuiOptions& options = {});

  // A clipped view of a vertical group scrolled by `offset`; returns the offset it draws with.
  static Vector2 beginScrollView(Vector2 offset, const GuiOptions& options = {});
  static void endScrollView();

  static void space(float pixels);
  static void flexibleSpace();

  // Whether an element `height` pixels high placed next in the current group would be in view.
  static bool isVisible(float height);
  // The height of a label or button of `style` with `lines` lines of text at its size.
  static float textHeight(const TextStyle& style, int lines = 1);
};

}  // namespace platform
