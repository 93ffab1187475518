/*
 * Turns the static GUI calls into calls on the one running GuiContext, which does the layout,
 * input and drawing. Each call fetches the context through forCall(), which starts the GUI frame
 * when needed and throws outside a GUI event, so no state is held here. Overloads without a style
 * take it from the skin that is current at that moment. Begin and end calls must pair up,
 * innermost first, because they push and pop groups on the context's stack.
 */
#include "platform/gui/Gui.h"

#include "platform/gui/GuiContext.h"

namespace platform {
namespace {

using detail::GuiContext;

// Gives null when the skin has no style of that name; beginGroup takes null as a group without a
// style, the same value the overloads without a style pass.
const TextStyle* skinStyle(std::string_view name) { return GuiSkin::current().find(name); }

}  // namespace

UiRect Gui::window(int id, const UiRect& rect, const std::function<void(int)>& content, std::string_view title,
                   const GuiOptions&) {
  return GuiContext::forCall().window(id, rect, content, title);
}
void Gui::dragWindow() { GuiContext::forCall().dragWindow(); }

// The first argument is the axis: false stacks children downwards, true places them side by side.
void Gui::beginVertical(const GuiOptions& options) { GuiContext::forCall().beginGroup(false, nullptr, options); }
void Gui::beginVertical(const TextStyle& style, const GuiOptions& options) {
  GuiContext::forCall().beginGroup(false, &style, options);
}
void Gui::beginVertical(std::string_view style, const GuiOptions& options) {
  GuiContext::forCall().beginGroup(false, skinStyle(style), options);
}
// Passes the same axis flag as beginVertical, so the context is told which kind of group the
// caller means to close.
void Gui::endVertical() { GuiContext::forCall().endGroup(false); }
void Gui::beginHorizontal(const GuiOptions& options) { GuiContext::forCall().beginGroup(true, nullptr, options); }
void Gui::beginHorizontal(const TextStyle& style, const GuiOptions& options) {
  GuiContext::forCall().beginGroup(true, &style, options);
}
void Gui::beginHorizontal(std::string_view style, const GuiOptions& options) {
  GuiContext::forCall().beginGroup(true, skinStyle(style), options);
}
void Gui::endHorizontal() { GuiContext::forCall().endGroup(true); }

void Gui::label(std::string_view text, const GuiOptions& options) {
  GuiContext::forCall().label(text, GuiSkin::current().label, options);
}
void Gui::label(std::string_view text, const TextStyle& style, const GuiOptions& options) {
  GuiContext::forCall().label(text, style, options);
}
bool Gui::button(std::string_view text, const GuiOptions& options) {
  // Press::Click reports once, on release over the button, whereas repeatButton passes Press::Hold
  // to the same method and reports in each event while held.
  return GuiContext::forCall().button(text, GuiSkin::current().button, options, GuiContext::Press::Click);
}
bool Gui::button(std::string_view text, const TextStyle& style, const GuiOptions& options) {
  return GuiContext::forCall().button(text, style, options, GuiContext::Press::Click);
}
bool Gui::repeatButton(std::string_view text, const GuiOptions& options) {
  return GuiContext::forCall().button(text, GuiSkin::current().button, options, GuiContext::Press::Hold);
}
bool Gui::repeatButton(std::string_view text, const TextStyle& style, const GuiOptions& options) {
  return GuiContext::forCall().button(text, style, options, GuiContext::Press::Hold);
}
bool Gui::toggle(bool value, std::string_view text, const GuiOptions& options) {
  return GuiContext::forCall().toggle(value, text, GuiSkin::current().toggle, options);
}
bool Gui::toggle(bool value, std::string_view text, const TextStyle& style, const GuiOptions& options) {
  return GuiContext::forCall().toggle(value, text, style, options);
}
int Gui::toolbar(int selected, std::span<const std::string> texts, const TextStyle& style, const GuiOptions& options) {
  return GuiContext::forCall().toolbar(selected, texts, style, options);
}

// The caller keeps the scroll position: it should pass the returned offset back in at the next
// event, or the view will not stay scrolled.
Vector2 Gui::beginScrollView(Vector2 offset, const GuiOptions& options) {
  return GuiContext::forCall().beginScrollView(offset, options);
}
void Gui::endScrollView() { GuiContext::forCall().endScrollView(); }

void Gui::space(float pixels) { GuiContext::forCall().space(pixels); }
void Gui::flexibleSpace() { GuiContext::forCall().flexibleSpace(); }
bool Gui::isVisible(float height) { return GuiContext::forCall().isVisible(height); }
float Gui::textHeight(const TextStyle& style, int lines) { return GuiContext::forCall().textHeight(style, lines); }

}  // namespace platform
