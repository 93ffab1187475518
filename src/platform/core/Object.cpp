/*
 * Creates the anchor an object shares with its handles and clears it when the object dies.
 */
#include "platform/core/Object.h"

#include "platform/core/World.h"

namespace platform {

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : m_name(std::move(name)),
      m_instanceId(detail::World::nextInstanceId()),
      m_anchor(std::make_shared<detail::ObjectAnchor>()) {
  m_anchor->object = this;
  m_anchor->alive = this;
}

Object::~Object() {
  // Handles keep the anchor alive beyond the object, so both pointers must be nulled here.
  m_anchor->object = nullptr;
  m_anchor->alive = nullptr;
}

void Object::destroy(Object* object) {
  if (!object || object->m_destroyed) return;
  detail::World::get().markDestroyed(object, true);
}

}  // namespace platform
