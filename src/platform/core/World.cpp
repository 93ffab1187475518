/*
 * Holds the state shared by the whole object system and carries out its deferred deletion.
 * markDestroyed() flags an object at once and may queue its anchor; releaseDestroyed() later walks
 * the queue, deletes the objects and closes the gaps that removed components left in the list.
 * Scenes are created on first demand, and reset() takes everything down in a fixed order.
 */
#include "platform/core/World.h"


#include <algorithm>
#include <atomic>

#include "platform/core/MainThread.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/Scheduler.h"
#include "platform/routine/Task.h"

namespace platform::detail {

World& World::get() {
  static World world;
  return world;
}

World::World() : clock(std::make_shared<SystemClock>()) {
  clockStart = clock->now();
  // Room for a few destructions per frame without growing.
  m_pending.reserve(64);
}

// Atomic, so calls from several threads get different ids; the first is 1.
std::int64_t World::nextInstanceId() {
  static std::atomic<std::int64_t> next{1};
  return next.fetch_add(1);
}

void World::markDestroyed(Object* object, bool schedule) {
  MainThread::expectCurrent("Destroying an object");
  if (object->m_destroyed) return;
  // Set before onDestroyRequested(), so a repeated or nested request for the same object stops at
  // the test above.
  object->m_destroyed = true;
  object->m_anchor->object = nullptr;
  if (schedule) m_pending.push_back(object->m_anchor);
  object->onDestroyRequested();
}

void World::releaseDestroyed() {
  // Deleting an object may destroy more (a routine frame's locals going away): the list can
  // grow while it is walked.
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    // Copied, because push_back() during the deletion may move the list's storage.
    const std::shared_ptr<ObjectAnchor> anchor = m_pending[i];
    if (Object* object = anchor->alive) object->releaseDestroyed();
  }
  m_pending.clear();
  closing.clear();
  if (m_componentHoles > 0) {
    // Packs the list in order: A, null, B becomes A, B, and B's slot changes from 2 to 1.
    std::size_t out = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
      if (Component* c = components[i]) {
        c->m_slot = out;
        components[out++] = c;
      }
    }
    components.resize(out);
    m_componentHoles = 0;
  }
}

void World::addComponent(Component* component) {
  MainThread::expectCurrent("Adding a component");
  component->m_slot = components.size();
  components.push_back(component);
}

void World::removeComponent(Component* component) {
  if (component->m_slot < components.size() && components[component->m_slot] == component) {
    // Emptied rather than erased, so the slots of the other components stay valid until
    // releaseDestroyed() packs the list.
    components[component->m_slot] = nullptr;
    ++m_componentHoles;
  }
  component->m_slot = static_cast<std::size_t>(-1);
}

Scene* World::activeScene() {
  if (!active) {
    scenes.push_back(std::make_unique<Scene>("Untitled", ""));
    active = scenes.back().get();
  }
  return active;
}

Scene* World::persistentScene() {
  if (!persistent) persistent = std::make_unique<Scene>("KeptAcrossSceneLoads", "");
  return persistent.get();
}

void World::runHooks(int phaseIndex) {
  auto& list = hooks[phaseIndex];
  // The count is taken up front, so hooks added during this run wait for the next one.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A hook may add hooks (a deque keeps this one in place) or remove them (emptied only).
    if (list[i].work) list[i].work();
  }
  // Emptied hooks are erased after the loop, as erasing inside it would shift the entries being
  // walked.
  if (hooksDirty) {
    for (auto& phaseHooks : hooks) {
      std::erase_if(phaseHooks, [](const Hook& h) { return !h.work; });
    }
    hooksDirty = false;
  }
}

void World::reset() {
  // Destroy everything first (onDestroy runs), then delete.
  auto destroyScene = [this](Scene* scene) {
    if (!scene) return;
    // Not scheduled, since clearing the scenes below deletes these objects.
    for (auto& root : scene->m_roots) markDestroyed(root.get(), false);
  };
  for (auto& s : scenes) destroyScene(s.get());
  destroyScene(persistent.get());
  m_pending.clear();
  scenes.clear();
  persistent.reset();
  closing.clear();
  active = nullptr;
  // Comes after the scenes are gone, because component destructors still use their slots in this
  // list.
  components.clear();
  m_componentHoles = 0;
  destroyAllTaskFrames();
  Scheduler::instance().clear();
  sources.clear();
  loadedHandlers.clear();
  for (auto& list : hooks) list.clear();
  resetMainThread();
  resetApplication();
  resetResources();
  time = realTime = gameDelta = realDelta = 0;
  timeScale = 1;
  frameCount = 0;
  phase = 0;
  if (clock) {
    // Restarts real time from now, so the next frame does not count the time before the reset.
    clockStart = clock->now();
    lastReal = 0;
  }
}

}  // namespace platform::detail
