/*
 * Resolves placements into screen pixels by recursing up the parents: rectOf stops at null or a
 * root canvas, takes the screen there, and applies rectIn for each placement on the way back.
 * Nothing is cached, so a changed anchor or screen size shows in the next call.
 */
#include "platform/ui/UiPlacement.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace platform {

UiRect UiPlacement::rectIn(const UiRect& parent) const {
  const float ax0 = parent.x + m_anchorMin.x * parent.width;
  const float ax1 = parent.x + m_anchorMax.x * parent.width;
  const float ay0 = parent.y + m_anchorMin.y * parent.height;
  const float ay1 = parent.y + m_anchorMax.y * parent.height;
  const float width = (ax1 - ax0) + m_sizeAdjust.x;
  const float height = (ay1 - ay0) + m_sizeAdjust.y;
  // With default values in a parent at x 0 and 1280 wide, both anchors fall on 640, the width is
  // 100 and the left edge is 590.
  const float pivotX = ax0 + (ax1 - ax0) * m_pivot.x + m_offset.x;
  const float pivotY = ay0 + (ay1 - ay0) * m_pivot.y + m_offset.y;
  return {pivotX - m_pivot.x * width, pivotY - m_pivot.y * height, width, height};
}

UiRect UiPlacement::rect() const { return rectOf(sceneObject()); }

Vector2 UiPlacement::size() const {
  const UiRect r = rect();
  return {r.width, r.height};
}

void UiPlacement::setSize(Vector2 size) {
  const UiRect parent = rectOf(sceneObject() ? sceneObject()->parent() : nullptr);
  // Inverts rectIn: with anchors 0 and 1 in a 1280-wide parent, a wanted width of 1200 stores -80.
  m_sizeAdjust = {size.x - (m_anchorMax.x - m_anchorMin.x) * parent.width,
                 size.y - (m_anchorMax.y - m_anchorMin.y) * parent.height};
}

UiRect UiPlacement::rectOf(const SceneObject* object) {
  if (!object) return Screen::rect();
  // Tested before the placement, so one on a root canvas has no effect here.
  if (const auto* canvas = object->getComponent<Canvas>(); canvas && canvas->isRootCanvas()) return Screen::rect();
  const UiRect parent = rectOf(object->parent());
  if (const auto* own = object->getComponent<UiPlacement>()) return own->rectIn(parent);
  return parent;
}

UiPlacement* UiPlacement::ensure(SceneObject& object) {
  if (auto* own = object.getComponent<UiPlacement>()) return own;
  return object.addComponent<UiPlacement>();
}

}  // namespace platform
