// Internal: the engine's process-wide state (objects pending removal, the component list the
// frame loop walks, scenes, time, hooks). One instance, reached through World::get().
// Frame thread only, except where noted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class Scene;
class SceneSource;
class FrameLoop;

namespace detail {

class ComponentPass;

struct Hook {
  std::uint64_t id = 0;
  std::function<void()> work;  // empty once removed
};

class World {
 public:
  static World& get();

  // Objects.
  static std::int64_t nextInstanceId();
  // Marks destroyed (handles read absent), runs the object's cascade; `schedule` queues the
  // end-of-frame removal (cascaded children and components go with their object).
  void markDestroyed(Object* object, bool schedule);
  void releaseDestroyed();

  // The components the frame loop walks, in creation order.
  void addComponent(Component* component);
  void removeComponent(Component* component);
  std::vector<Component*> components;

  // Scenes.
  Scene* activeScene();
  Scene* persistentScene();
  std::vector<std::unique_ptr<Scene>> scenes;   // open scenes
  std::unique_ptr<Scene> persistent;
  std::vector<std::unique_ptr<Scene>> closing;  // replaced, deleted at the end of the frame
  Scene* active = nullptr;
  std::vector<std::shared_ptr<SceneSource>> sources;  // newest last
  std::vector<std::pair<std::size_t, std::function<void(Scene&)>>> loadedHandlers;
  std::size_t nextHandlerId = 1;

  // Time.
  std::shared_ptr<Clock> clock;
  double clockStart = 0;
  double lastReal = 0;
  double time = 0;
  double realTime = 0;
  double gameDelta = 0;
  double realDelta = 0;
  double timeScale = 1;
  std::uint64_t frameCount = 0;
  int phase = 0;
  FrameLoop* loop = nullptr;
  double realNow() const { return clock ? clock->now() - clockStart : 0; }

  // Hooks per phase (index 1..7).
  std::deque<Hook> hooks[8];
  std::uint64_t nextHookId = 1;
  void runHooks(int phaseIndex);
  bool hooksDirty = false;

  // Tears everything down (Engine::reset).
  void reset();

 private:
  World();
  std::vector<std::shared_ptr<ObjectAnchor>> m_pending;
  std::size_t m_componentHoles = 0;
  friend class platform::FrameLoop;
};

// Resets of the other facilities, called by World::reset.
void resetMainThread();
void resetApplication();
void resetResources();

}  // namespace detail
}  // namespace platform
