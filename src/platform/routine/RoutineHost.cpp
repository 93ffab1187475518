/*
 * Runs routines by turning what each one last yielded into a wait that the scheduler polls.
 * start() wraps the routine in a heap-allocated State and advances it at once; advance() runs one
 * step, picks a Kind from the yielded type and registers the State. The scheduler later calls
 * resume(), which leads back to advance(), until the routine ends, fails or is stopped and
 * remove() frees the State. The host owns the States while the scheduler holds bare pointers to
 * them, so a State is cancelled there before it is freed.
 */
#include "platform/routine/RoutineHost.h"


#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/routine/Scheduler.h"

namespace platform {

namespace {
// Starts at 1 because id 0 marks an empty handle. The counter is shared by all hosts, so a handle
// from one host matches no routine in another.
std::atomic<std::uint64_t> g_nextRoutineId{1};
}

struct RoutineHost::State final : detail::Waiter {
  enum class Kind { Frame, Until, While, Custom, Operation, SharedOperation, GameSeconds, RealSeconds };

  RoutineHost* host = nullptr;
  std::uint64_t id = 0;
  Routine routine;
  Kind kind = Kind::Frame;
  // Read only for the two seconds kinds, each against its own clock.
  double deadline = 0;
  // True while moveNext() is on the stack; the coroutine frame must not be destroyed during that
  // time.
  bool stepping = false;
  bool stopped = false;

  bool ready() override {
    // The casts below match the stored type because advance() chose `kind` from this same value.
    const std::any& value = routine.current();
    try {
      switch (kind) {
        case Kind::Frame:
          return true;
        case Kind::Until:
          return std::any_cast<const WaitUntil&>(value).condition();
        case Kind::While:
          return !std::any_cast<const WaitWhile&>(value).condition();
        case Kind::Custom:
          return !std::any_cast<CustomYield*>(value)->keepWaiting();
        case Kind::Operation:
          return std::any_cast<AsyncOperation*>(value)->isDone();
        case Kind::SharedOperation:
          return std::any_cast<const std::shared_ptr<AsyncOperation>&>(value)->isDone();
        case Kind::GameSeconds:
          return Time::time() >= deadline;
        case Kind::RealSeconds:
          return Time::realTimeSinceStart() >= deadline;
      }
    } catch (const std::exception& error) {
      // A failing wait condition ends the routine, as an exception inside it would.
      Log::exception(error, host->m_context);
      // Returning true makes the scheduler call resume(), where advance() sees this flag and
      // removes the state without running another step.
      stopped = true;
      return true;
    }
    return true;
  }

  void resume() override { host->advance(this); }
};

RoutineHost::RoutineHost(const Object* context) : m_context(context) {}

RoutineHost::~RoutineHost() {
  for (auto& state : m_states) detail::Scheduler::instance().cancel(state.get());
  m_states.clear();
}

RoutineHandle RoutineHost::start(Routine routine) {
  MainThread::expectCurrent("Starting a routine");
  if (!routine.valid() || routine.done()) return {};
  auto state = std::make_unique<State>();
  state->host = this;
  state->id = g_nextRoutineId.fetch_add(1);
  state->routine = std::move(routine);
  State* raw = state.get();
  m_states.push_back(std::move(state));
  // Copied out before advance(), which frees the State if the routine ends in its first step.
  const RoutineHandle handle{raw->id};
  advance(raw);
  return handle;
}

void RoutineHost::advance(State* state) {
  if (state->stopped) {
    remove(state);
    return;
  }
  bool alive = false;
  state->stepping = true;
  try {
    alive = state->routine.moveNext();
  } catch (const std::exception& error) {
    // `alive` is still false here, so a routine that threw is removed below like one that ended.
    Log::exception(error, m_context);
  } catch (...) {
    Log::write(LogLevel::Exception, "A routine ended with an unknown exception", m_context);
  }
  state->stepping = false;
  // A stop() made from inside the routine takes effect here, once the step has suspended.
  if (!alive || state->stopped) {
    remove(state);
    return;
  }

  using Kind = State::Kind;
  const std::any& value = state->routine.current();
  const std::type_info& type = value.type();
  // The default for every type not matched below: co_yield nullptr, for example, waits one frame.
  state->kind = Kind::Frame;
  if (type == typeid(WaitUntil)) {
    state->kind = Kind::Until;
  } else if (type == typeid(WaitWhile)) {
    state->kind = Kind::While;
  } else if (type == typeid(CustomYield*)) {
    state->kind = Kind::Custom;
  } else if (type == typeid(AsyncOperation*)) {
    state->kind = Kind::Operation;
  } else if (type == typeid(std::shared_ptr<AsyncOperation>)) {
    state->kind = std::any_cast<const std::shared_ptr<AsyncOperation>&>(value) ? Kind::SharedOperation : Kind::Frame;
  } else if (type == typeid(WaitForSeconds)) {
    state->kind = Kind::GameSeconds;
    // Yielding 0.5 seconds at game time 10.0 gives a deadline of 10.5, and the routine goes on in
    // the first frame phase where the time has reached it.
    state->deadline = Time::time() + std::any_cast<const WaitForSeconds&>(value).seconds;
  } else if (type == typeid(WaitForSecondsRealtime)) {
    state->kind = Kind::RealSeconds;
    state->deadline = Time::realTimeSinceStart() + std::any_cast<const WaitForSecondsRealtime&>(value).seconds;
  } else if (type == typeid(WaitForEndOfFrame)) {
    // The end-of-frame pass resumes without asking ready(), so `kind` plays no part in this wait.
    detail::Scheduler::instance().waitEndOfFrame(state);
    return;
  }
  // ready() dereferences these pointers without a check, so null ones must be turned into a frame
  // wait first.
  if ((state->kind == Kind::Operation && !std::any_cast<AsyncOperation*>(value)) ||
      (state->kind == Kind::Custom && !std::any_cast<CustomYield*>(value))) {
    state->kind = Kind::Frame;  // a null wait waits one frame
  }
  detail::Scheduler::instance().waitFrame(state);
}

void RoutineHost::remove(State* state) {
  detail::Scheduler::instance().cancel(state);
  auto it = std::find_if(m_states.begin(), m_states.end(), [&](const auto& p) { return p.get() == state; });
  if (it == m_states.end()) return;
  std::unique_ptr<State> owned = std::move(*it);  // the frame is freed after the list is consistent
  m_states.erase(it);
}

void RoutineHost::stop(RoutineHandle handle) {
  MainThread::expectCurrent("Stopping a routine");
  if (!handle) return;
  for (auto& state : m_states) {
    if (state->id != handle.id) continue;
    if (state->stepping) {
      state->stopped = true;  // it ends when it next suspends
    } else {
      remove(state.get());
    }
    return;
  }
}

void RoutineHost::stopAll() {
  // Collected first because remove() erases from m_states, which would invalidate the loop above
  // it.
  std::vector<State*> idle;
  for (auto& state : m_states) {
    if (state->stepping) {
      state->stopped = true;
    } else {
      idle.push_back(state.get());
    }
  }
  for (State* state : idle) remove(state);
}

bool RoutineHost::isRunning(RoutineHandle handle) const {
  for (const auto& state : m_states) {
    // A routine that stopped itself reads as not running at once, although its State lives on
    // until the step suspends.
    if (state->id == handle.id) return !state->stopped;
  }
  return false;
}

std::size_t RoutineHost::runningCount() const {
  std::size_t n = 0;
  for (const auto& state : m_states) n += !state->stopped;
  return n;
}

}  // namespace platform
