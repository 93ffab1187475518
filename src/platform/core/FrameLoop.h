// The frame loop. step() runs one frame, phases in this order:
//   1 AdvanceClock  game time advances by real time x timeScale, real time unscaled
//   2 Posted        hooks, then work other threads posted (MainThread::post), in arrival order
//   3 Update        start() of new components, then update()
//   4 Routines      hooks, then routines and tasks whose wait is over, in the order they waited
//   5 AfterUpdates  afterUpdate()
//   6 Render        rendering hooks (cameras, UI), then drawGui()
//   7 EndOfFrame    hooks, routines waiting for the end of the frame, then destroyed objects
//                   are removed
// Hooks of phases 1, 3 and 5 run at the start of their phase. Components and routines added
// during a phase wait for the next frame's pass of it. No allocation per frame when nothing
// happens. Frame thread only; one loop at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Clock.h"

namespace platform {

enum class Phase { AdvanceClock = 1, Posted, Update, Routines, AfterUpdates, Render, EndOfFrame };

class FrameLoop {
 public:
  // Takes the clock (a SystemClock when null); binds the frame thread to the caller and
  // starts time at zero.
  explicit FrameLoop(std::shared_ptr<Clock> clock = nullptr);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The loop being constructed last and not yet destroyed, or null.
  static FrameLoop* current();

  // Runs one frame.
  void step();
  // Steps until `maxFrames` frames ran (0: no bound), `maxSeconds` of real time passed
  // (0: no bound) or Application::quit() was asked. Returns the frames run.
  std::uint64_t run(std::uint64_t maxFrames, double maxSeconds = 0);
  // Frames per second run() paces to through Clock::waitUntil (0: no pacing). Default 60.
  void setTargetFrameRate(double framesPerSecond) { m_targetFrameRate = framesPerSecond; }
  double targetFrameRate() const { return m_targetFrameRate; }
  Clock& clock() const { return *m_clock; }

  // The phase running now, or 0 between frames.
  static int currentPhase();

  using HookId = std::uint64_t;
  // Adds work run every frame in `phase` (see above), in the order added. From the frame thread.
  static HookId addHook(Phase phase, std::function<void()> hook);
  static void removeHook(HookId id);

 private:
  std::shared_ptr<Clock> m_clock;
  double m_targetFrameRate = 60;
};

}  // namespace platform
