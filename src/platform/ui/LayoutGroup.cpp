/*
 * Measures and places children in a row or column. A rebuild walks the tree depth first, so nested
 * rectangles are settled before the objects around them measure them. At each object the fitters
 * run first, then its groups place their children, using the same childSize that contentSize adds
 * up. Sizes are measured afresh on each call, with nothing cached between passes.
 */
#include "platform/ui/LayoutGroup.h"

#include <vector>

#include "platform/ui/FitToContent.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// Filters out destroyed and inactive children, so they take neither room nor spacing.
std::vector<SceneObject*> placedChildren(const SceneObject& object) {
  std::vector<SceneObject*> out;
  for (SceneObject* child : object.children()) {
    if (!child->isDestroyed() && child->isActive()) out.push_back(child);
  }
  return out;
}

}  // namespace

namespace {
const LayoutGroup* activeGroup(const SceneObject& object) {
  const auto* group = object.getComponent<LayoutGroup>();
  return group && group->enabled() ? group : nullptr;
}
}  // namespace

// An enabled group wins over a Text on the same object; a disabled one is ignored.
float LayoutGroup::preferredWidth(const SceneObject& object) {
  if (const auto* group = activeGroup(object)) return group->contentSize().x;
  if (const auto* text = object.getComponent<Text>()) return text->preferredWidth();
  return UiPlacement::rectOf(&object).width;
}

float LayoutGroup::preferredHeight(const SceneObject& object, float width) {
  if (const auto* group = activeGroup(object)) return group->contentSize().y;
  if (const auto* text = object.getComponent<Text>()) return text->preferredHeight(width);
  return UiPlacement::rectOf(&object).height;
}

Vector2 LayoutGroup::childSize(const SceneObject& child) const {
  const UiRect own = UiPlacement::rectOf(&child);
  // Width comes first because a Text's height depends on the width it wraps at.
  const float w = m_sizesChildWidth ? preferredWidth(child) : own.width;
  const float h = m_sizesChildHeight ? preferredHeight(child, w) : own.height;
  return {w, h};
}

Vector2 LayoutGroup::contentSize() const {
  const SceneObject* object = sceneObject();
  if (!object) return {};
  const bool horizontal = m_axis == LayoutAxis::Horizontal;
  float main = 0;
  float cross = 0;
  const auto children = placedChildren(*object);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto [w, h] = childSize(*children[i]);
    main += horizontal ? w : h;
    // Spacing goes between children only: three of height 20 with spacing 5 give 70, and padding
    // of 10 above and below makes 90.
    if (i + 1 < children.size()) main += m_spacing;
    cross = std::max(cross, horizontal ? h : w);
  }
  if (horizontal) return {main + m_padding.left + m_padding.right, cross + m_padding.top + m_padding.bottom};
  return {cross + m_padding.left + m_padding.right, main + m_padding.top + m_padding.bottom};
}

void LayoutGroup::rebuildTree(SceneObject& object) {
  // Stops at an inactive object, so its whole subtree keeps its old layout.
  if (object.isDestroyed() || !object.isActive()) return;
  for (SceneObject* child : object.children()) rebuildTree(*child);
  // Fitters go before groups because place() aligns children inside the rectangle that a fitter
  // may have just resized.
  for (FitToContent* fitter : object.getComponents<FitToContent>()) {
    if (fitter->enabled()) fitter->fit();
  }
  for (LayoutGroup* group : object.getComponents<LayoutGroup>()) {
    if (group->enabled()) group->place();
  }
}

void LayoutGroup::rebuildLayoutImmediate() {
  if (SceneObject* object = sceneObject()) rebuildTree(*object);
}

void LayoutGroup::rebuildLayoutImmediate(SceneObject& root) { rebuildTree(root); }

void LayoutGroup::place() {
  SceneObject* object = sceneObject();
  if (!object) return;
  // Must come before the area is read, or children would be aligned within the old size.
  if (m_fitToContent) UiPlacement::ensure(*object)->setSize(contentSize());
  const UiRect area = UiPlacement::rectOf(object);
  const bool horizontal = m_axis == LayoutAxis::Horizontal;
  // The alignment is numbered row by row, three to a row: value 5 gives column 2 and row 1.
  const int column = static_cast<int>(m_childAlignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(m_childAlignment) / 3;     // 0 upper, 1 middle, 2 lower
  const Vector2 content = contentSize();
  const float innerW = area.width - m_padding.left - m_padding.right;
  const float innerH = area.height - m_padding.top - m_padding.bottom;
  // contentSize() includes the padding, so it comes off again to compare with the inner area. The
  // free space times 0, 1/2 or 1 shifts the start: 100 inside and 60 of content give 0, 20 or 40.
  // Content that is too large makes the shift negative.
  const float contentW = content.x - m_padding.left - m_padding.right;
  const float contentH = content.y - m_padding.top - m_padding.bottom;
  // Where the run of children starts on the main axis.
  float cursor = horizontal ? m_padding.left + (innerW - contentW) * static_cast<float>(column) / 2.0f
                            : m_padding.top + (innerH - contentH) * static_cast<float>(row) / 2.0f;
  for (SceneObject* child : placedChildren(*object)) {
    UiPlacement* rt = UiPlacement::ensure(*child);
    const auto [w, h] = childSize(*child);
    float x = 0;
    float y = 0;
    if (horizontal) {
      x = cursor;
      // Across the axis each child is aligned by its own size, not by the largest child's.
      y = m_padding.top + (innerH - h) * static_cast<float>(row) / 2.0f;
      cursor += w + m_spacing;
    } else {
      x = m_padding.left + (innerW - w) * static_cast<float>(column) / 2.0f;
      y = cursor;
      cursor += h + m_spacing;
    }
    // Anchored to the group's top-left corner; the position is the pivot's.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setSizeAdjust({w, h});
    // With width 40, x 10 and pivot 0.5 the offset is 30, which leaves the left edge at 10.
    rt->setOffset({x + rt->pivot().x * w, y + rt->pivot().y * h});
  }
}

}  // namespace platform
