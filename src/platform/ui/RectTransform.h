// RectTransform: where a UI object's rectangle sits inside its parent's, in screen pixels
// (origin top-left, y down). Anchors are fractions of the parent's rectangle (0,0 its top
// left, 1,1 its bottom right); the pivot is the fraction of the own rectangle that
// `anchoredPosition` places, relative to the anchors' reference point; `sizeDelta` is the
// size beyond the anchors' spread (the plain size when both anchors are equal).
// An object without one takes its parent's rectangle; a root canvas takes the screen's.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return m_anchorMin; }
  void setAnchorMin(Vector2 v) { m_anchorMin = v; }
  Vector2 anchorMax() const { return m_anchorMax; }
  void setAnchorMax(Vector2 v) { m_anchorMax = v; }
  Vector2 pivot() const { return m_pivot; }
  void setPivot(Vector2 v) { m_pivot = v; }
  Vector2 anchoredPosition() const { return m_anchoredPosition; }
  void setAnchoredPosition(Vector2 v) { m_anchoredPosition = v; }
  Vector2 sizeDelta() const { return m_sizeDelta; }
  void setSizeDelta(Vector2 v) { m_sizeDelta = v; }

  // The rectangle inside `parent` (a rectangle in screen pixels).
  UiRect rectIn(const UiRect& parent) const;
  // The rectangle on the screen now.
  UiRect rect() const;
  // The size of rect() (for equal anchors: sizeDelta).
  Vector2 size() const;
  // Makes rect() this size, keeping anchors and pivot.
  void setSize(Vector2 size);

  // The rectangle of `object` on the screen: its RectTransform's, its parent's when it has
  // none, the screen for a root canvas and for null.
  static UiRect rectOf(const SceneObject* object);
  // The object's RectTransform, added when it has none.
  static RectTransform* ensure(SceneObject& object);

 private:
  friend void registerUiTypes();
  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_anchoredPosition{0, 0};
  Vector2 m_sizeDelta{100, 100};
};

}  // namespace platform
