#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {

Component::Component() = default;

Component::~Component() {
  // Routine frames go first: their locals may still point at this component.
  m_routines.reset();
  detail::World::get().removeComponent(this);
}

bool Component::isActiveInScene() const {
  return m_enabled && !isDestroyed() && m_owner && m_owner->isActiveWithParents();
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (isDestroyed()) return {};
  if (!m_routines) m_routines = std::make_unique<RoutineHost>(this);
  return m_routines->start(std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
  if (m_routines) m_routines->stop(handle);
}

void Component::stopAllRoutines() {
  if (m_routines) m_routines->stopAll();
}

bool Component::isRoutineRunning(RoutineHandle handle) const {
  return m_routines && m_routines->isRunning(handle);
}

void Component::onDestroyRequested() {
  stopAllRoutines();
  if (m_createCalled) {
    try {
      onDestroy();
    } catch (const std::exception& error) {
      Log::exception(error, this);
    }
  }
}

void Component::releaseDestroyed() {
  if (m_owner) m_owner->removeComponent(this);  // deletes this
}

}  // namespace platform
