/*
 * Holds the parts of the Ref codec that need SceneObject and Component as complete types.
 */
#include "platform/core/RefCodec.h"

#include "platform/core/SceneObject.h"

namespace platform::detail {

Object* findComponentOn(Object* sceneObject, bool (*match)(const Object*)) {
  auto* object = dynamic_cast<SceneObject*>(sceneObject);
  if (!object) return nullptr;
  for (Component* c : object->getComponents()) {
    if (match(c)) return c;
  }
  return nullptr;
}

std::string referenceText(const Object* object) {
  if (const auto* o = dynamic_cast<const SceneObject*>(object)) return o->path();
  // A component without a scene object has no path to write, so its own name is used.
  if (const auto* c = dynamic_cast<const Component*>(object)) return c->sceneObject() ? c->sceneObject()->path() : c->name();
  return object->name();
}

}  // namespace platform::detail
