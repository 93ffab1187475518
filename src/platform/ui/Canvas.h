// Canvas: the root of a UI tree. The renderer draws every canvas of the open scenes (and of
// the persistent scene) that is active and not inside another canvas, over the whole
// screen, lower `sortingOrder` first; inside it children draw after (over) their parent.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class Canvas : public Component {
 public:
  int sortingOrder() const { return m_sortingOrder; }
  void setSortingOrder(int order) { m_sortingOrder = order; }
  // True when no ancestor of this canvas's object has a canvas.
  bool isRootCanvas() const;
  // The canvas an object is drawn by (its own or the nearest ancestor's), or null.
  static Canvas* of(const SceneObject* object);

 private:
  friend void registerUiTypes();
  int m_sortingOrder = 0;
};

}  // namespace platform
