/*
 * Walks parent links upwards to relate objects to canvases: isRootCanvas starts at the parent,
 * while of starts at the object itself and takes the nearest.
 */
#include "platform/ui/Canvas.h"

namespace platform {

bool Canvas::isRootCanvas() const {
  const SceneObject* object = sceneObject();
  for (const SceneObject* up = object ? object->parent() : nullptr; up; up = up->parent()) {
    if (up->getComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::of(const SceneObject* object) {
  for (; object; object = object->parent()) {
    if (auto* canvas = object->getComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

}  // namespace platform
