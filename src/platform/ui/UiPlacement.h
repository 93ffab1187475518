// UiPlacement: where a UI object's rectangle sits inside its parent's, in screen pixels
// (origin top-left, y down). Anchors are fractions of the parent's rectangle (0,0 its top
// left, 1,1 its bottom right); the pivot is the fraction of the own rectangle that
// `offset` places, relative to the anchors' reference point; `sizeAdjust` is the
// size beyond the anchors' spread (the plain size when both anchors are equal).
// An object without one takes its parent's rectangle; a root canvas takes the screen's.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class UiPlacement : public Component {
 public:
  Vector2 anchorMin() const { return m_anchorMin; }
  void setAnchorMin(Vector2 v) { m_anchorMin = v; }
  Vector2 anchorMax() const { return m_anchorMax; }
  void setAnchorMax(Vector2 v) { m_anchorMax = v; }
  Vector2 pivot() const { return m_pivot; }
  void setPivot(Vector2 v) { m_pivot = v; }
  Vector2 offset() const { return m_offset; }
  void setOffset(Vector2 v) { m_offset = v; }
  Vector2 sizeAdjust() const { return m_sizeAdjust; }
  void setSizeAdjust(Vector2 v) { m_sizeAdjust = v; }

  // The rectangle inside `parent` (a rectangle in screen pixels).
  UiRect rectIn(const UiRect& parent) const;
  // The rectangle on the screen now.
  UiRect rect() const;
  // The size of rect() (for equal anchors: sizeAdjust).
  Vector2 size() const;
  // Makes rect() this size, keeping anchors and pivot.
  void setSize(Vector2 size);

  // The rectangle of `object` on the screen: its UiPlacement's, its parent's when it has
  // none, the screen for a root canvas and for null.
  static UiRect rectOf(const SceneObject* object);
  // The object's UiPlacement, added when it has none.
  static UiPlacement* ensure(SceneObject& object);

 private:
  friend void registerUiTypes();
  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_offset{0, 0};
  Vector2 m_sizeAdjust{100, 100};
};

}  // namespace platform
