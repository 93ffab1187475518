#include "platform/core/FrameLoop.h"

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/routine/Scheduler.h"

namespace platform {

// Walks the components that existed when the phase began. Only enabled components on objects
// active in hierarchy, past their creation call and not destroyed, are called.
class detail::ComponentPass {
 public:
  template <class Call>
  static void run(World& world, Call&& call) {
    const std::size_t n = world.components.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = world.components[i];
      if (!c || c->isDestroyed() || !c->m_enabled || !c->m_createCalled || !c->m_owner) continue;
      if (!c->m_owner->isActiveWithParents()) continue;
      try {
        call(c);
      } catch (const std::exception& error) {
        Log::exception(error, c);
      } catch (...) {
        Log::write(LogLevel::Exception, "A component hook ended with an unknown exception", c);
      }
    }
  }
  static void update(World& world) {
    run(world, [](Component* c) {
      if (!c->m_started) {
        c->m_started = true;
        c->start();
        if (c->isDestroyed() || !c->m_enabled) return;
      }
      c->update();
    });
  }
  static void afterUpdate(World& world) {
    run(world, [](Component* c) {
      if (c->m_started) c->afterUpdate();
    });
  }
  static void drawGui(World& world) {
    run(world, [](Component* c) {
      if (c->m_started) c->drawGui();
    });
  }
};

FrameLoop::FrameLoop(std::shared_ptr<Clock> clock) : m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>()) {
  auto& world = detail::World::get();
  MainThread::bindToCurrentThread();
  world.loop = this;
  world.clock = m_clock;
  world.clockStart = m_clock->now();
  world.lastReal = 0;
  world.time = world.realTime = world.gameDelta = world.realDelta = 0;
  world.frameCount = 0;
}

FrameLoop::~FrameLoop() {
  auto& world = detail::World::get();
  if (world.loop == this) world.loop = nullptr;
}

FrameLoop* FrameLoop::current() { return detail::World::get().loop; }

int FrameLoop::currentPhase() { return detail::World::get().phase; }

void FrameLoop::step() {
  auto& world = detail::World::get();

  // 1: time.
  world.phase = 1;
  const double real = m_clock->now() - world.clockStart;
  world.realDelta = real > world.lastReal ? real - world.lastReal : 0;
  world.lastReal = real;
  world.gameDelta = world.realDelta * world.timeScale;
  world.time += world.gameDelta;
  world.realTime += world.realDelta;
  ++world.frameCount;
  world.runHooks(1);

  // 2: what other threads handed over.
  world.phase = 2;
  world.runHooks(2);
  MainThread::runPosted();

  // 3: updates.
  world.phase = 3;
  world.runHooks(3);
  detail::ComponentPass::update(world);

  // 4: routines and tasks whose wait is over.
  world.phase = 4;
  world.runHooks(4);
  detail::Scheduler::instance().runFramePhase(world.frameCount);

  // 5: after the updates.
  world.phase = 5;
  world.runHooks(5);
  detail::ComponentPass::afterUpdate(world);

  // 6: rendering, then GUI events.
  world.phase = 6;
  world.runHooks(6);
  detail::ComponentPass::drawGui(world);

  // 7: end of frame.
  world.phase = 7;
  world.runHooks(7);
  detail::Scheduler::instance().runEndOfFrame();
  world.releaseDestroyed();
  world.phase = 0;
}

std::uint64_t FrameLoop::run(std::uint64_t maxFrames, double maxSeconds) {
  std::uint64_t frames = 0;
  const double start = m_clock->now();
  // Frame k is due at paceStart + k / rate (no drift from adding up frame lengths); a loop
  // more than a frame behind starts a new schedule rather than rushing to catch up.
  double paceStart = start;
  std::uint64_t paced = 0;
  while (!Application::quitRequested()) {
    step();
    ++frames;
    if (Application::quitRequested()) break;
    if (maxFrames && frames >= maxFrames) break;
    if (m_targetFrameRate > 0) {
      ++paced;
      const double due = paceStart + static_cast<double>(paced) / m_targetFrameRate;
      const double now = m_clock->now();
      if (now > due + 1.0 / m_targetFrameRate) {
        paceStart = now;
        paced = 0;
      } else {
        m_clock->waitUntil(due);
      }
    }
    if (maxSeconds > 0 && m_clock->now() - start >= maxSeconds) break;
  }
  return frames;
}

FrameLoop::HookId FrameLoop::addHook(Phase phase, std::function<void()> hook) {
  auto& world = detail::World::get();
  const HookId id = world.nextHookId++;
  world.hooks[static_cast<int>(phase)].push_back(detail::Hook{id, std::move(hook)});
  return id;
}

void FrameLoop::removeHook(HookId id) {
  auto& world = detail::World::get();
  for (auto& list : world.hooks) {
    for (auto& hook : list) {
      if (hook.id == id) {
        hook.work = nullptr;
        world.hooksDirty = true;
      }
    }
  }
}

double Time::gameDelta() { return detail::World::get().gameDelta; }
double Time::realDelta() { return detail::World::get().realDelta; }
double Time::time() { return detail::World::get().time; }
double Time::realTime() { return detail::World::get().realTime; }
double Time::realTimeSinceStart() { return detail::World::get().realNow(); }
std::uint64_t Time::frameCount() { return detail::World::get().frameCount; }
double Time::timeScale() { return detail::World::get().timeScale; }
void Time::setTimeScale(double scale) { detail::World::get().timeScale = scale > 0 ? scale : 0; }

}  // namespace platform
