// RoutineHost: runs routines on the frame loop. start() runs the first step inside the call;
// later steps run when their wait is over (phase 4, or phase 7 for WaitForEndOfFrame).
// An exception leaving a routine ends that routine and is logged (Log::exception).
// Every component has one (Component::startRoutine); a host can also stand alone.
// Frame thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {

class Object;

// Names one started routine; stays valid (and harmless) after the routine ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineHost {
 public:
  // `context` is the object log entries of failing routines point at (may be null).
  explicit RoutineHost(const Object* context = nullptr);
  ~RoutineHost();
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;

  // Starts `routine`: its first step runs now. The handle of a routine that ended within
  // this call reads as not running.
  RoutineHandle start(Routine routine);
  // Stops a routine (also from inside itself: it ends at its next suspension).
  void stop(RoutineHandle handle);
  void stopAll();
  bool isRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;

  struct State;  // one running routine (internal)

 private:
  friend struct State;
  void advance(State* state);
  void remove(State* state);
  const Object* m_context;
  std::vector<std::unique_ptr<State>> m_states;
};

}  // namespace platform
