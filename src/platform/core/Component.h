// Components: what a scene object is made of, with the hooks the frame loop calls.
//
//   onCreate()     at creation, inside addComponent / instantiate / scene load (for objects
//                  inactive at creation: when first active in hierarchy); fields are filled before
//   start()        before the component's first update()
//   update()       once per frame, phase 3             } only while enabled and the object is
//   afterUpdate()  after the frame's updates, phase 5  } active in hierarchy
//   drawGui()      phase 6, after the rendering hooks  }
//   onDestroy()    at once, inside Object::destroy of the component or its object (once created)
//
// Components also host routines (startRoutine); they stop when the component is destroyed.
// `Behaviour` is the base of components with behaviour (the same hooks; kept for naming).
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Object.h"
#include "platform/routine/RoutineHost.h"

namespace platform {

class SceneObject;
namespace detail {
class ComponentPass;
}

class Component : public Object {
 public:
  Component();
  ~Component() override;

  // The object this component is on (null only during construction).
  SceneObject* sceneObject() const { return m_owner; }
  bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }
  // Enabled, not destroyed, and its object active in hierarchy.
  bool isActiveInScene() const;

  // Starts a routine on this component; the first step runs inside the call.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineHandle handle) const;

  // Shortcuts to the object's components (defined in SceneObject.h).
  template <class T>
  T* getComponent() const;
  template <class T>
  T* addComponent();

 protected:
  virtual void onCreate() {}
  virtual void start() {}
  virtual void update() {}
  virtual void afterUpdate() {}
  virtual void drawGui() {}
  virtual void onDestroy() {}

  void onDestroyRequested() override;
  void releaseDestroyed() override;

 private:
  friend class SceneObject;
  friend class detail::World;
  friend class detail::ComponentPass;
  SceneObject* m_owner = nullptr;
  bool m_enabled = true;
  bool m_createCalled = false;
  bool m_started = false;
  std::size_t m_slot = static_cast<std::size_t>(-1);  // index in the world's component list
  std::unique_ptr<RoutineHost> m_routines;             // made on first use
};

class Behaviour : public Component {};

}  // namespace platform

#include "platform/core/SceneObject.h"
