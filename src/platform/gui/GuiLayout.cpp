// The GUI's layout: groups, windows, scroll views and the elements placed in them.
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/gui/GuiContext.h"

namespace platform::detail {
namespace {

// A size along one axis: the content's (or the style's fixed size), set by a fixed option,
// raised by a minimum.
float sizeAxis(float content, float styleFixed, const std::optional<float>& fixed, const std::optional<float>& minimum) {
  // The later rules win: a style size of 80 with a fixed option of 30 gives 30, and a minimum of
  // 40 raises that to 40. The last step keeps a negative option from giving a negative size.
  float size = styleFixed > 0 ? styleFixed : content;
  if (fixed) size = *fixed;
  if (minimum) size = std::max(size, *minimum);
  return std::max(size, 0.0f);
}

// Edges wider than the rectangle leave a size of 0, never a negative one, though the corner still
// moves in by the full left and top edge.
UiRect shrink(const UiRect& rect, const GuiEdges& edges) {
  return {rect.x + edges.left, rect.y + edges.top, std::max(0.0f, rect.width - edges.horizontal()),
          std::max(0.0f, rect.height - edges.vertical())};
}

ImRect toImRect(const UiRect& rect) { return ImRect(rect.x, rect.y, rect.right(), rect.bottom()); }

// The layout places, scrolls and paints its windows itself, so ImGui's own title bar, moving,
// scrolling and background are switched off to keep the two from competing.
constexpr ImGuiWindowFlags kWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                          ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                          ImGuiWindowFlags_NoNav;

// Pixels a wheel step scrolls.
constexpr float kWheelStep = 48;
constexpr float kScrollbarWidth = 6;

}  // namespace

// Null means that no group with this id has closed yet. Callers then lay out with a content size
// of 0 and correct themselves once a measure exists.
const GuiMeasure* GuiContext::measureOf(ImGuiID id) const {
  const auto found = m_measures.find(id);
  return found == m_measures.end() ? nullptr : &found->second;
}

// The frame stamp is set after the copy, so whatever frame the caller's measure carries is
// overwritten with the current one.
void GuiContext::storeMeasure(ImGuiID id, const GuiMeasure& measure) {
  GuiMeasure& stored = m_measures[id];
  stored = measure;
  stored.frame = m_frame;
}

// The id comes from ImGui's id stack and the element's number within its group. An element
// therefore keeps its id between passes only if the same numbered elements come before it. Nested
// groups and scroll views draw from the same counter, so siblings don't share a number.
ImGuiID GuiContext::nextId() { return ImGui::GetCurrentWindow()->GetID(top().seq++); }

// Tests against the innermost open group's clip, so the answer depends on whether it is asked
// before or after a push. Empty rectangles and ones that merely touch the clip's edge count as out
// of view.
bool GuiContext::inView(const UiRect& rect) const {
  const UiRect& clip = m_groups.back().clip;
  return rect.width > 0 && rect.height > 0 && rect.x < clip.right() && rect.right() > clip.x && rect.y < clip.bottom() &&
         rect.bottom() > clip.y;
}

void GuiContext::record(GuiElement element, std::string_view text, const UiRect& rect, bool on) {
  // The text is copied because the caller's view may not outlive the call.
  if (recording) records.push_back({element, std::string(text), rect, on});
}

// Places one child at the parent's cursor and moves the cursor to the child's far edge. In a row
// with the cursor at 10 and spacing 4, a child 50 wide sits at x 14 and leaves the cursor at 64.
// Callers must also pass the returned spacing to measureChild, or the measured sum drifts from
// what was placed.
GuiContext::Placed GuiContext::allocate(GuiGroup& parent, float width, float height, bool stretchWidth,
                                        bool stretchHeight, bool isSpace) {
  // A space replaces the regular spacing on both of its sides, so it drops its own here and,
  // through afterSpace, that of the next child.
  const float spacing = (parent.afterSpace || isSpace) ? 0.0f : GuiSkin::current().spacing;
  UiRect rect;
  if (parent.horizontal) {
    rect.x = parent.cursor + spacing;
    // Along the main axis a stretching child adds an equal share of the spare room to its own
    // size. Across it, the child fills the group but never shrinks below its content.
    rect.width = width + (stretchWidth ? parent.flexShare : 0.0f);
    rect.y = parent.inner.y;
    rect.height = stretchHeight ? std::max(height, parent.inner.height) : height;
    parent.cursor = rect.right();
  } else {
    rect.y = parent.cursor + spacing;
    rect.height = height + (stretchHeight ? parent.flexShare : 0.0f);
    rect.x = parent.inner.x;
    rect.width = stretchWidth ? std::max(width, parent.inner.width) : width;
    parent.cursor = rect.bottom();
  }
  parent.afterSpace = isSpace;
  return {rect, spacing};
}

// Adds a child to the sums that size the group next time. It takes the preferred size, not the
// stretched one; otherwise the spare room handed out in one pass would count as content in the
// next and the group could not settle.
void GuiContext::measureChild(GuiGroup& parent, float spacing, float width, float height, bool stretchMain) {
  const float main = parent.horizontal ? width : height;
  const float cross = parent.horizontal ? height : width;
  parent.mainSum += spacing + main;
  parent.crossMax = std::max(parent.crossMax, cross);
  if (stretchMain) ++parent.flexUnits;
}

// An explicit option wins either way, even when it is false. Without one, a fixed size on the axis
// cancels the style's stretching.
bool GuiContext::stretches(std::optional<bool> option, bool styleStretch, bool fixed) const {
  return option.value_or(styleStretch && !fixed);
}

// Places a group before its children are known, using the sums stored when it last closed. With no
// measure yet it starts with only its padding, fixed sizes and minimums, and closeGroup makes up
// the difference in the parent.
GuiGroup GuiContext::openGroup(GuiGroup& parent, bool horizontal, ImGuiID id, const GuiMeasure* measure,
                               const GuiEdges& padding, const GuiOptions& options, float fixedWidth,
                               float fixedHeight) {
  // A row adds up its children's widths and takes the tallest height; a column does the reverse.
  const float contentWidth = measure ? (horizontal ? measure->mainSum : measure->crossMax) : 0.0f;
  const float contentHeight = measure ? (horizontal ? measure->crossMax : measure->mainSum) : 0.0f;
  const float width = sizeAxis(contentWidth + padding.horizontal(), fixedWidth, options.width, options.minWidth);
  const float height = sizeAxis(contentHeight + padding.vertical(), fixedHeight, options.height, options.minHeight);
  // Groups take the width offered, and the height where they sit side by side.
  const bool stretchWidth = options.expandWidth.value_or(!options.width && fixedWidth <= 0);
  // In a column a group keeps its content's height unless told to expand, since height is the
  // shared main axis there.
  const bool stretchHeight = options.expandHeight.value_or(parent.horizontal && !options.height && fixedHeight <= 0);
  const Placed placed = allocate(parent, width, height, stretchWidth, stretchHeight, false);

  GuiGroup group;
  group.id = id;
  group.horizontal = horizontal;
  group.rect = placed.rect;
  group.inner = shrink(placed.rect, padding);
  group.clip = parent.clip;
  group.cursor = horizontal ? group.inner.x : group.inner.y;
  if (measure && measure->flexUnits > 0) {
    const float room = horizontal ? group.inner.width : group.inner.height;
    // The room left over is split evenly: 200 pixels of room, 140 of measured content and 2
    // stretching children give 30 each. Content larger than the room gives 0.
    group.flexShare = std::max(0.0f, room - measure->mainSum) / static_cast<float>(measure->flexUnits);
  }
  group.padding = padding;
  group.options = options;
  group.fixedWidth = fixedWidth;
  group.fixedHeight = fixedHeight;
  // These three values are kept for closeGroup, which reports the group to its parent only after
  // the children have run.
  group.spacingBefore = placed.spacing;
  group.allottedMain = parent.horizontal ? placed.rect.width : placed.rect.height;
  group.stretchMain = parent.horizontal ? stretchWidth : stretchHeight;
  return group;
}

void GuiContext::beginGroup(bool horizontal, const TextStyle* style, const GuiOptions& options) {
  GuiGroup& parent = top();
  ImGui::PushID(parent.seq++);
  // The id just pushed doubles as the key of the group's measure. It stays on the stack until
  // closeGroup pops it, so ids of the children depend on it.
  const ImGuiID id = ImGui::GetCurrentWindow()->IDStack.back();
  const GuiEdges padding = style ? style->padding : GuiEdges{};
  GuiGroup group = openGroup(parent, horizontal, id, measureOf(id), padding, options, style ? style->fixedWidth : 0.0f,
                             style ? style->fixedHeight : 0.0f);
  m_groups.push_back(group);
  // The background is drawn before any child so that it lies beneath them.
  if (style && style->look != GuiLook::None && inView(group.rect)) drawLook(style->look, group.rect, false, false, false);
}

void GuiContext::endGroup(bool horizontal) {
  const GuiGroup& open = top();
  if (open.kind != GuiGroup::Kind::Group || open.horizontal != horizontal) return;  // nothing of that kind is open
  closeTo(m_groups.size() - 1);
}

// Closes from the innermost group outwards. Each group is popped before closeGroup runs, because
// closeGroup takes top() to be the parent, and a parent must have its last child's size before its
// own sums are stored.
void GuiContext::closeTo(std::size_t depth) {
  while (m_groups.size() > depth) {
    GuiGroup group = std::move(m_groups.back());
    m_groups.pop_back();
    closeGroup(group);
  }
}

void GuiContext::closeGroup(GuiGroup& group) {
  // The sums gathered in this pass become the measure that the next opening of the same id lays
  // out with.
  storeMeasure(group.id, {group.mainSum, group.crossMax, group.flexUnits, 0, 0, 0});
  // A root has no parent to report to, and window() pushed no id for it, so there is nothing to
  // pop either.
  if (group.kind == GuiGroup::Kind::Root) return;
  float width = 0;
  float height = 0;
  if (group.kind == GuiGroup::Kind::ScrollContent) {
    // The bars show where the view sits in its content.
    const UiRect& view = group.view;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 thumb = ImGui::ColorConvertFloat4ToU32(ImVec4(0.55f, 0.57f, 0.62f, 0.85f));
    // Requiring content larger than the view also keeps the division below from being by zero.
    if (group.mainSum > view.height && view.height > 0) {
      const float length = std::max(12.0f, view.height * view.height / group.mainSum);
      // The content's rectangle was shifted up by the scroll offset, so view.y minus rect.y is
      // that offset. With a view of 100, content of 400 and an offset of 300, the thumb is 25 long
      // and starts 75 down, which is the very end of the track.
      const float at = view.y + (view.y - group.rect.y) / (group.mainSum - view.height) * (view.height - length);
      draw->AddRectFilled(ImVec2(view.right() - kScrollbarWidth, at), ImVec2(view.right(), at + length), thumb, 3);
    }
    if (group.crossMax > view.width && view.width > 0) {
      const float length = std::max(12.0f, view.width * view.width / group.crossMax);
      const float at = view.x + (view.x - group.rect.x) / (group.crossMax - view.width) * (view.width - length);
      draw->AddRectFilled(ImVec2(at, view.bottom() - kScrollbarWidth), ImVec2(at + length, view.bottom()), thumb, 3);
    }
    // Undoes the clip and id pushes of beginScrollView in reverse order. The bars are drawn first
    // so that they are cut to the view as well.
    ImGui::PopClipRect();
    ImGui::PopID();
    // The parent counts the scroll view's own preferred size, not its content's, so long content
    // scrolls instead of enlarging the parent.
    width = group.viewPrefWidth;
    height = group.viewPrefHeight;
  } else {
    ImGui::PopID();
    const float contentWidth = group.horizontal ? group.mainSum : group.crossMax;
    const float contentHeight = group.horizontal ? group.crossMax : group.mainSum;
    // Sized again by the same rules as in openGroup, now with this pass's sums.
    width = sizeAxis(contentWidth + group.padding.horizontal(), group.fixedWidth, group.options.width,
                     group.options.minWidth);
    height = sizeAxis(contentHeight + group.padding.vertical(), group.fixedHeight, group.options.height,
                      group.options.minHeight);
  }
  if (m_groups.empty()) return;
  GuiGroup& parent = top();
  measureChild(parent, group.spacingBefore, width, height, group.stretchMain);
  // Grown since the last event: what follows moves along now rather than a frame later.
  const float main = parent.horizontal ? width : height;
  // Only growth beyond the allotted size moves the cursor: 55 needed where 40 were allotted shifts
  // what follows by 15. Growth that fits into stretched room shifts nothing.
  if (main > group.allottedMain) parent.cursor += main - group.allottedMain;
}

// Runs one window: frame and title first, then the content callback in a root group, then the
// result. The caller must pass the returned rectangle in next time, since that is how dragging and
// growth persist. Because the given size acts as a minimum, a window fed its own result grows with
// its content but does not shrink again.
UiRect GuiContext::window(int id, const UiRect& rect, const std::function<void(int)>& content, std::string_view title) {
  const GuiSkin& skin = GuiSkin::current();
  const TextStyle& style = skin.window;
  // The fixed part has 13 characters and an int at most 11, so with the terminator 25 bytes are
  // enough.
  char name[40];
  std::snprintf(name, sizeof name, "##gui-window-%d", id);
  // The id is made from the name alone, so two windows called with the same id share one measure
  // and one drag state.
  const ImGuiID windowId = ImHashStr(name);
  const GuiMeasure* measure = measureOf(windowId);
  const float decorationWidth = style.padding.horizontal();
  const float decorationHeight = skin.titleHeight + style.padding.vertical();
  auto sizeFor = [&](const GuiMeasure* m) {
    const float contentWidth = m ? m->crossMax : 0.0f;
    const float contentHeight = m ? m->mainSum : 0.0f;
    return Vector2{std::max(rect.width, contentWidth + decorationWidth),
                   std::max(rect.height, contentHeight + decorationHeight)};
  };
  const Vector2 size = sizeFor(measure);
  const UiRect frame{rect.x, rect.y, size.x, size.y};

  ImGui::SetNextWindowPos(ImVec2(frame.x, frame.y));
  ImGui::SetNextWindowSize(ImVec2(frame.width, frame.height));
  ImGui::Begin(name, nullptr, kWindowFlags);
  // The depth is taken before the body is pushed, so closing back to it closes the body along with
  // any groups the content left open.
  m_windows.push_back({windowId, frame, m_groups.size(), std::nullopt});

  GuiGroup body;
  body.kind = GuiGroup::Kind::Root;
  body.id = windowId;
  body.rect = UiRect{frame.x + style.padding.left, frame.y + skin.titleHeight + style.padding.top,
                     frame.width - decorationWidth, frame.height - decorationHeight};
  body.inner = body.rect;
  // Limits the body to the part of the frame inside the bottom group's clip, so elements beyond
  // the frame are laid out but not drawn.
  body.clip = frame.intersect(m_groups.front().clip);
  body.cursor = body.inner.y;
  if (measure && measure->flexUnits > 0) {
    body.flexShare = std::max(0.0f, body.inner.height - measure->mainSum) / static_cast<float>(measure->flexUnits);
  }
  m_groups.push_back(body);
  drawLook(GuiLook::Window, frame, false, false, false);
  // drawText takes no text of its own, so layoutText must come directly before it with the text to
  // draw.
  layoutText(title, style);
  drawText(UiRect{frame.x, frame.y, frame.width, skin.titleHeight}, style);
  record(GuiElement::Window, title, frame);

  const std::size_t depth = m_windows.back().depth;
  try {
    content(id);
  } catch (...) {
    // An exception from the content must still unwind the groups, the window state and ImGui's
    // window, or the stacks would be unbalanced for whatever is drawn next.
    closeTo(depth);
    m_windows.pop_back();
    ImGui::End();
    throw;
  }
  closeTo(depth);
  // Read before the pop, which discards the state that dragWindow wrote to.
  const std::optional<Vector2> dragged = m_windows.back().dragged;
  m_windows.pop_back();
  ImGui::End();
  // closeTo has just stored a fresh measure, so the size returned already fits the content of this
  // pass.
  const Vector2 grown = sizeFor(measureOf(windowId));
  const Vector2 position = dragged.value_or(Vector2{rect.x, rect.y});
  return {position.x, position.y, grown.x, grown.y};
}

// Makes the whole frame of the innermost window a drag handle; outside a window it does nothing.
// ImGui gives the pointer to the item submitted first, so elements submitted before this call keep
// their clicks.
void GuiContext::dragWindow() {
  if (m_windows.empty()) return;
  WindowState& window = m_windows.back();
  const ImGuiID id = ImGui::GetCurrentWindow()->GetID("##drag");
  const ImRect bounds = toImRect(window.rect);
  ImGui::ItemAdd(bounds, id);
  bool hovered = false;
  bool held = false;
  ImGui::ButtonBehavior(bounds, id, &hovered, &held);
  if (!held) return;
  const ImVec2 pointer = ImGui::GetIO().MousePos;
  DragState& drag = m_drags[window.id];
  if (ImGui::GetCurrentContext()->ActiveIdIsJustActivated) {
    // On the press, the pointer's place within the window is remembered so that the window doesn't
    // jump. Pressing at 130 in a window at 100 stores 30, and moving the pointer to 180 then puts
    // the window at 150.
    drag.grab = Vector2{pointer.x - window.rect.x, pointer.y - window.rect.y};
  }
  // The new position leaves through window()'s return value; what is drawn in this pass stays
  // where it is.
  window.dragged = Vector2{pointer.x - drag.grab.x, pointer.y - drag.grab.y};
}

// Opens a clipped column shifted by the offset and returns the offset after wheel and limits,
// which the caller must keep and pass in next time. It pairs with endScrollView.
Vector2 GuiContext::beginScrollView(Vector2 offset, const GuiOptions& options) {
  GuiGroup& parent = top();
  ImGui::PushID(parent.seq++);
  const ImGuiID id = ImGui::GetCurrentWindow()->IDStack.back();
  const GuiMeasure* measure = measureOf(id);
  // The content counts as 0 here. In a column, a view therefore has no height unless the options
  // give one, set a minimum or let it expand.
  const float width = sizeAxis(0, 0, options.width, options.minWidth);
  const float height = sizeAxis(0, 0, options.height, options.minHeight);
  const bool stretchWidth = options.expandWidth.value_or(!options.width);
  const bool stretchHeight = options.expandHeight.value_or(parent.horizontal && !options.height);
  const Placed placed = allocate(parent, width, height, stretchWidth, stretchHeight, false);
  const UiRect view = placed.rect;

  const float contentWidth = measure ? measure->crossMax : 0.0f;
  const float contentHeight = measure ? measure->mainSum : 0.0f;
  const ImGuiIO& io = ImGui::GetIO();
  if (io.MouseWheel != 0 && ImGui::IsWindowHovered() && inView(view) &&
      ImGui::IsMouseHoveringRect(ImVec2(view.x, view.y), ImVec2(view.right(), view.bottom()))) {
    // ImGui reports a wheel turned up as positive, so it lowers the offset; two steps down add 96
    // pixels.
    offset.y -= io.MouseWheel * kWheelStep;
  }
  offset.x = std::max(0.0f, offset.x);
  offset.y = std::max(0.0f, offset.y);
  // The far limit needs the content's size. Until that is measured the offset is left alone, so a
  // position restored by the caller survives the first pass. Later, content of 500 in a view of
  // 200 limits an offset of 400 to 300.
  if (measure) {
    offset.x = std::min(offset.x, std::max(0.0f, contentWidth - view.width));
    offset.y = std::min(offset.y, std::max(0.0f, contentHeight - view.height));
  }

  GuiGroup content;
  content.kind = GuiGroup::Kind::ScrollContent;
  content.id = id;
  // The content is moved, not the view, and is at least as large as the view so that stretching
  // children can fill it.
  content.rect = UiRect{view.x - offset.x, view.y - offset.y, std::max(view.width, contentWidth),
                        std::max(view.height, contentHeight)};
  content.inner = content.rect;
  content.clip = parent.clip.intersect(view);
  content.cursor = content.inner.y;
  if (measure && measure->flexUnits > 0) {
    content.flexShare = std::max(0.0f, content.inner.height - measure->mainSum) / static_cast<float>(measure->flexUnits);
  }
  content.view = view;
  content.viewPrefWidth = width;
  content.viewPrefHeight = height;
  content.spacingBefore = placed.spacing;
  content.allottedMain = parent.horizontal ? view.width : view.height;
  content.stretchMain = parent.horizontal ? stretchWidth : stretchHeight;
  // The group's clip only decides which elements are skipped; this one cuts the pixels of elements
  // that are partly in view. closeGroup pops it.
  ImGui::PushClipRect(ImVec2(view.x, view.y), ImVec2(view.right(), view.bottom()), true);
  // Checked before the push, while top() is still the parent, so the view is tested against what
  // surrounds it.
  if (inView(view)) record(GuiElement::ScrollView, {}, view);
  m_groups.push_back(content);
  return offset;
}

void GuiContext::endScrollView() {
  // Acts only when the scroll view itself is the innermost open group, which keeps a stray call
  // from closing something else.
  if (top().kind != GuiGroup::Kind::ScrollContent) return;
  closeTo(m_groups.size() - 1);
}

// Moves only along the parent's main axis and replaces the regular spacing: a space of 10 between
// two elements leaves exactly 10 between them.
void GuiContext::space(float pixels) {
  GuiGroup& parent = top();
  const float width = parent.horizontal ? pixels : 0.0f;
  const float height = parent.horizontal ? 0.0f : pixels;
  const Placed placed = allocate(parent, width, height, false, false, true);
  measureChild(parent, placed.spacing, width, height, false);
}

// Has no size of its own but counts as one stretching child, so it receives a share of the room
// left over by the group's last measure. One before and one after an element centre it.
void GuiContext::flexibleSpace() {
  GuiGroup& parent = top();
  const Placed placed = allocate(parent, 0, 0, parent.horizontal, !parent.horizontal, true);
  measureChild(parent, placed.spacing, 0, 0, true);
}

// Predicts where allocate would put an element of this height in a column, without moving the
// cursor. A caller that skips a hidden element must still reserve its height, or everything after
// it moves up. Rows are not tested and count as visible.
bool GuiContext::isVisible(float height) {
  const GuiGroup& group = top();
  if (group.horizontal) return true;
  const float spacing = group.afterSpace ? 0.0f : GuiSkin::current().spacing;
  const float y = group.cursor + spacing;
  return y < group.clip.bottom() && y + height > group.clip.y && group.inner.x < group.clip.right() &&
         group.inner.right() > group.clip.x;
}

// A style's fixed height replaces the whole sum, padding included. Line counts below 1 are treated
// as 1, so empty text still gets one line's height.
float GuiContext::textHeight(const TextStyle& style, int lines) {
  if (style.fixedHeight > 0) return style.fixedHeight;
  const int size = GuiSkin::current().fontSizeOf(style);
  return lineHeight(size) * static_cast<float>(std::max(lines, 1)) + style.padding.vertical();
}

// Fixed sizes and minimums apply to the outer size, with the padding already inside. The extra
// width makes room for something beside the text, such as a toggle's box.
Vector2 GuiContext::elementSize(const GuiTextBlock& text, const TextStyle& style, const GuiOptions& options,
                                float extraWidth) {
  return {sizeAxis(text.width + extraWidth + style.padding.horizontal(), style.fixedWidth, options.width,
                   options.minWidth),
          sizeAxis(text.height + style.padding.vertical(), style.fixedHeight, options.height, options.minHeight)};
}

void GuiContext::label(std::string_view text, const TextStyle& style, const GuiOptions& options) {
  const GuiTextBlock block = layoutText(text, style);
  const Vector2 size = elementSize(block, style, options, 0);
  const bool stretchWidth = stretches(options.expandWidth, style.stretchWidth, options.width || style.fixedWidth > 0);
  const bool stretchHeight =
      stretches(options.expandHeight, style.stretchHeight, options.height || style.fixedHeight > 0);
  GuiGroup& parent = top();
  const Placed placed = allocate(parent, size.x, size.y, stretchWidth, stretchHeight, false);
  // Runs before the view test so that elements scrolled out of view still count; otherwise the
  // content would shrink as it scrolls.
  measureChild(parent, placed.spacing, size.x, size.y, parent.horizontal ? stretchWidth : stretchHeight);
  if (!inView(placed.rect)) return;
  drawLook(style.look, placed.rect, false, false, false);
  drawText(placed.rect, style);
  record(GuiElement::Label, text, placed.rect);
}

bool GuiContext::button(std::string_view text, const TextStyle& style, const GuiOptions& options, Press press) {
  const GuiTextBlock block = layoutText(text, style);
  const Vector2 size = elementSize(block, style, options, 0);
  const bool stretchWidth = stretches(options.expandWidth, style.stretchWidth, options.width || style.fixedWidth > 0);
  const bool stretchHeight =
      stretches(options.expandHeight, style.stretchHeight, options.height || style.fixedHeight > 0);
  GuiGroup& parent = top();
  // The id is taken before the view test, so a hidden button still uses up its number and the ids
  // after it stay the same.
  const ImGuiID id = nextId();
  const Placed placed = allocate(parent, size.x, size.y, stretchWidth, stretchHeight, false);
  measureChild(parent, placed.spacing, size.x, size.y, parent.horizontal ? stretchWidth : stretchHeight);
  if (!inView(placed.rect)) return false;
  const ImRect bounds = toImRect(placed.rect);
  bool hovered = false;
  bool held = false;
  bool clicked = false;
  // ItemAdd is false when ImGui clips the item away, and the button then reacts to nothing.
  if (ImGui::ItemAdd(bounds, id)) clicked = ImGui::ButtonBehavior(bounds, id, &hovered, &held);
  drawLook(style.look, placed.rect, hovered, held, false);
  drawText(placed.rect, style);
  record(press == Press::Hold ? GuiElement::RepeatButton : GuiElement::Button, text, placed.rect);
  // With Press::Hold the result is true in each pass while the button is held down; otherwise it
  // is true once per click.
  return press == Press::Hold ? held : clicked;
}

// Returns the state after any click, and the caller must store it. Out of view, the value comes
// back unchanged.
bool GuiContext::toggle(bool value, std::string_view text, const TextStyle& style, const GuiOptions& options) {
  const GuiTextBlock block = layoutText(text, style);
  const int fontSize = GuiSkin::current().fontSizeOf(style);
  const float box = std::round(lineHeight(fontSize) * 0.8f);
  const float gap = 6;
  Vector2 size = elementSize(block, style, options, box + gap);
  // Applied after the size rules, so even a smaller fixed height is raised until the box fits.
  size.y = std::max(size.y, box + style.padding.vertical());
  const bool stretchWidth = stretches(options.expandWidth, style.stretchWidth, options.width || style.fixedWidth > 0);
  const bool stretchHeight =
      stretches(options.expandHeight, style.stretchHeight, options.height || style.fixedHeight > 0);
  GuiGroup& parent = top();
  const ImGuiID id = nextId();
  const Placed placed = allocate(parent, size.x, size.y, stretchWidth, stretchHeight, false);
  measureChild(parent, placed.spacing, size.x, size.y, parent.horizontal ? stretchWidth : stretchHeight);
  if (!inView(placed.rect)) return value;
  const UiRect& rect = placed.rect;
  const ImRect bounds = toImRect(rect);
  bool hovered = false;
  bool held = false;
  // The value flips before anything is drawn, so the box shows the new state in the same pass.
  if (ImGui::ItemAdd(bounds, id) && ImGui::ButtonBehavior(bounds, id, &hovered, &held)) value = !value;

  drawLook(style.look, rect, hovered, held, false);
  // The box sits beside the first line of text, where the style's alignment puts it.
  const UiRect content{rect.x + style.padding.left, rect.y + style.padding.top, rect.width - style.padding.horizontal(),
                       rect.height - style.padding.vertical()};
  const int anchor = static_cast<int>(style.alignment);
  float top = content.y;
  // Alignments are numbered in rows of three: 0 to 2 keep the text at the top, 3 to 5 centre it
  // and 6 upwards put it at the bottom.
  if (anchor >= 3 && anchor <= 5) top = content.y + (content.height - block.height) / 2;
  if (anchor >= 6) top = content.bottom() - block.height;
  // Centres the box on the first line: with a line height of 20 the box is 16 and starts 2 below
  // the line's top.
  const float boxTop = top + (lineHeight(fontSize) - box) / 2;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 boxMin(content.x, boxTop);
  const ImVec2 boxMax(content.x + box, boxTop + box);
  draw->AddRectFilled(boxMin, boxMax,
                      ImGui::ColorConvertFloat4ToU32(hovered ? ImVec4(0.30f, 0.33f, 0.40f, 1) : ImVec4(0.20f, 0.22f, 0.26f, 1)),
                      3);
  draw->AddRect(boxMin, boxMax, ImGui::ColorConvertFloat4ToU32(ImVec4(0.55f, 0.57f, 0.62f, 1)), 3);
  if (value) {
    const float inset = std::max(2.0f, box * 0.22f);
    draw->AddRectFilled(ImVec2(boxMin.x + inset, boxMin.y + inset), ImVec2(boxMax.x - inset, boxMax.y - inset),
                        ImGui::ColorConvertFloat4ToU32(ImVec4(0.26f, 0.59f, 0.98f, 1)), 2);
  }
  drawText(UiRect{rect.x + box + gap, rect.y, rect.width - box - gap, rect.height}, style);
  record(GuiElement::Toggle, text, rect, value);
  return value;
}

// Lays out a row of equal cells as one element and returns the clicked index, or the given
// selection when nothing was clicked. A selection that matches no cell, such as -1, highlights
// none.
int GuiContext::toolbar(int selected, std::span<const std::string> texts, const TextStyle& style,
                        const GuiOptions& options) {
  if (texts.empty()) return selected;
  float cellWidth = 0;
  float cellHeight = 0;
  for (const std::string& text : texts) {
    const GuiTextBlock block = layoutText(text, style);
    // The style's fixed width applies to each cell, while the width option applies to the whole
    // bar. Texts 30, 50 and 40 wide with 16 of padding make cells of 66 and a bar of 198.
    cellWidth = std::max(cellWidth, sizeAxis(block.width + style.padding.horizontal(), style.fixedWidth, {}, {}));
    cellHeight = std::max(cellHeight, block.height + style.padding.vertical());
  }
  const auto count = static_cast<float>(texts.size());
  const float width = sizeAxis(cellWidth * count, 0, options.width, options.minWidth);
  const float height = sizeAxis(cellHeight, style.fixedHeight, options.height, options.minHeight);
  const bool stretchWidth = stretches(options.expandWidth, style.stretchWidth, options.width.has_value());
  const bool stretchHeight = stretches(options.expandHeight, style.stretchHeight, options.height || style.fixedHeight > 0);
  GuiGroup& parent = top();
  std::array<ImGuiID, 16> ids{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // One id is taken per text, before the view test, so later ids in the group depend only on how
    // many texts there are.
    const ImGuiID id = nextId();
    if (i < ids.size()) ids[i] = id;
  }
  const Placed placed = allocate(parent, width, height, stretchWidth, stretchHeight, false);
  measureChild(parent, placed.spacing, width, height, parent.horizontal ? stretchWidth : stretchHeight);
  if (!inView(placed.rect)) return selected;

  const UiRect& rect = placed.rect;
  // Divides the placed width, so a stretched bar shares its extra room evenly among the cells.
  const float cell = rect.width / count;
  int result = selected;
  struct State {
    bool hovered = false;
    bool held = false;
  };
  std::array<State, 16> states{};
  const std::size_t shown = std::min(texts.size(), states.size());
  // Clicks on all cells are settled before any is drawn; in a single loop, an earlier cell could
  // still be drawn as selected after a later one was clicked.
  for (std::size_t i = 0; i < shown; ++i) {
    const UiRect cellRect{rect.x + cell * static_cast<float>(i), rect.y, cell, rect.height};
    const ImRect bounds = toImRect(cellRect);
    if (ImGui::ItemAdd(bounds, ids[i]) && ImGui::ButtonBehavior(bounds, ids[i], &states[i].hovered, &states[i].held)) {
      result = static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < shown; ++i) {
    const UiRect cellRect{rect.x + cell * static_cast<float>(i), rect.y, cell, rect.height};
    const bool on = static_cast<int>(i) == result;
    drawLook(GuiLook::Button, cellRect, states[i].hovered, states[i].held, on);
    // The measuring loop left the last text laid out, so each text is laid out again just before
    // it is drawn.
    layoutText(texts[i], style);
    drawText(cellRect, style);
    record(GuiElement::ToolbarButton, texts[i], cellRect, on);
  }
  return result;
}

}  // namespace platform::detail
