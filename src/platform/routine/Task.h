// Task<T>: an awaitable frame-loop task (C++20 coroutine), started at once (it runs inside
// the call up to its first wait) and resumed by the frame loop in phase 4.
//
//   Task<int> load() { co_await nextFrame(); co_await until([&] { return ready; });
//                      co_await someOperation; co_return 42; }
//
// Awaitables inside a Task: nextFrame(), until(pred), delay(seconds) (game time),
// an AsyncOperation (reference or shared_ptr; a BackgroundOperation<T> gives its result),
// another Task<U> (gives its result or rethrows its exception), TaskSource<T>::task().
// until/op/delay that are already over do not suspend. A task nobody keeps runs on to its
// end (fire and forget); an exception nobody observed is logged when the task is dropped.
// One awaiter per task. Frame thread only.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/routine/AsyncOperation.h"
#include "platform/routine/Scheduler.h"

namespace platform {

template <class T = void>
class Task;
template <class T = void>
class TaskSource;

namespace detail {

// Logs an exception that ended a task nobody awaited or asked.
void reportUnobservedTaskError(const std::exception_ptr& error) noexcept;
// Live task coroutines, so an engine reset can destroy the suspended ones.
void registerTaskFrame(std::coroutine_handle<> frame);
void unregisterTaskFrame(std::coroutine_handle<> frame);
void destroyAllTaskFrames();
// Game time (Time::time()), without the core header.
double taskGameTime();

struct TaskStateBase {
  bool done = false;
  bool observed = false;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;

  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase() {
    if (error && !observed) reportUnobservedTaskError(error);
  }
  // Marks the task done and resumes its awaiter, if any, inline.
  void complete() noexcept {
    done = true;
    if (auto next = std::exchange(continuation, {})) next.resume();
  }
  void rethrowIfFailed() {
    observed = true;
    if (error) std::rethrow_exception(error);
  }
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Awaits another task's state.
template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;
  std::coroutine_handle<> waiting;

  TaskAwaiter(std::shared_ptr<TaskState<T>> s) : state(std::move(s)) {}
  TaskAwaiter(TaskAwaiter&& other) noexcept : state(std::move(other.state)) {}
  ~TaskAwaiter() {
    if (state && waiting && state->continuation == waiting) state->continuation = {};
  }
  bool await_ready() const noexcept { return state->done; }
  void await_suspend(std::coroutine_handle<> h) {
    if (state->continuation) throw std::logic_error("a task can have only one awaiter");
    waiting = h;
    state->continuation = h;
  }
  decltype(auto) await_resume() {
    waiting = {};
    state->rethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      if constexpr (std::is_copy_constructible_v<T>) {
        return T(*state->value);
      } else {
        return T(std::move(*state->value));
      }
    }
  }
};

// Base of awaiters the frame loop resumes in phase 4.
struct FrameAwaiter : Waiter {
  std::coroutine_handle<> handle;
  void await_suspend(std::coroutine_handle<> h) {
    handle = h;
    Scheduler::instance().waitFrame(this);
  }
  void resume() override { handle.resume(); }
};

struct NextFrameAwaiter : FrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  bool ready() override { return true; }
};

struct UntilAwaiter : FrameAwaiter {
  std::function<bool()> condition;
  std::exception_ptr error;  // a condition that threw ends the wait and rethrows in the task
  explicit UntilAwaiter(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() { return condition(); }
  void await_resume() const {
    if (error) std::rethrow_exception(error);
  }
  bool ready() override {
    try {
      return condition();
    } catch (...) {
      error = std::current_exception();
      return true;
    }
  }
};

struct DelayAwaiter : FrameAwaiter {
  double deadline;
  explicit DelayAwaiter(double seconds) : deadline(taskGameTime() + seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  bool ready() override { return taskGameTime() >= deadline; }
};

template <class Op>
concept HasResult = requires(Op& op) { op.result(); };

template <class Op>
struct OperationAwaiter : FrameAwaiter {
  std::shared_ptr<Op> keep;  // keeps a shared operation alive while waiting
  Op* op;
  explicit OperationAwaiter(Op& o) : op(&o) {}
  explicit OperationAwaiter(std::shared_ptr<Op> o) : keep(std::move(o)), op(keep.get()) {}
  bool await_ready() const { return op->isDone(); }
  decltype(auto) await_resume() {
    if constexpr (HasResult<Op>) {
      return op->result();
    }
  }
  bool ready() override { return op->isDone(); }
};

template <class P>
struct IsOperationPtr : std::false_type {};
template <class P>
struct IsOperationPtr<std::shared_ptr<P>> : std::is_base_of<AsyncOperation, P> {};

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  // The frame frees itself after this; the awaiter resumes first, inline.
  std::suspend_never final_suspend() noexcept {
    state->complete();
    return {};
  }
  void unhandled_exception() noexcept { state->error = std::current_exception(); }

  template <class A>
  decltype(auto) await_transform(A&& awaitable) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_base_of_v<AsyncOperation, D>) {
      return OperationAwaiter<D>(awaitable);
    } else if constexpr (IsOperationPtr<D>::value) {
      return OperationAwaiter<typename D::element_type>(awaitable);
    } else {
      return std::forward<A>(awaitable);
    }
  }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  TaskPromise() { registerTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  ~TaskPromise() { unregisterTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& value) {
    this->state->value.emplace(std::forward<U>(value));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  TaskPromise() { registerTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  ~TaskPromise() { unregisterTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  Task<void> get_return_object();
  void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using value_type = T;

  // An empty task (valid() false).
  Task() = default;

  bool valid() const { return static_cast<bool>(m_state); }
  bool isDone() const { return m_state && m_state->done; }
  bool isFaulted() const { return m_state && m_state->done && m_state->error; }
  // Counts the exception as observed (it is then not logged when the task is dropped).
  std::exception_ptr error() const {
    if (!m_state) return nullptr;
    m_state->observed = true;
    return m_state->error;
  }
  // The result of a finished task; rethrows its exception; std::logic_error when not done.
  decltype(auto) result() const {
    if (!isDone()) throw std::logic_error("the task has not finished");
    m_state->rethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      return static_cast<const T&>(*m_state->value);
    }
  }

  detail::TaskAwaiter<T> operator co_await() const {
    if (!m_state) throw std::logic_error("awaiting an empty task");
    return detail::TaskAwaiter<T>(m_state);
  }

  // A task that has already finished.
  template <class U = T>
    requires(!std::is_void_v<U>)
  static Task fromResult(U value) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->value.emplace(std::move(value));
    state->done = true;
    return Task(std::move(state));
  }
  static Task completed()
    requires std::is_void_v<T>
  {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->done = true;
    return Task(std::move(state));
  }
  static Task fromException(std::exception_ptr error) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->error = std::move(error);
    state->done = true;
    return Task(std::move(state));
  }

 private:
  friend struct detail::TaskPromise<T>;
  friend class TaskSource<T>;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : m_state(std::move(state)) {}
  std::shared_ptr<detail::TaskState<T>> m_state;
};

// A task completed by hand (a one-shot completion source). Completing resumes the awaiter
// inline, on the calling (frame) thread.
template <class T>
class TaskSource {
 public:
  TaskSource() : m_state(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> task() const { return Task<T>(m_state); }
  bool isDone() const { return m_state->done; }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool setResult(U value) {
    if (m_state->done) return false;
    m_state->value.emplace(std::move(value));
    m_state->complete();
    return true;
  }
  bool setResult()
    requires std::is_void_v<T>
  {
    if (m_state->done) return false;
    m_state->complete();
    return true;
  }
  bool setException(std::exception_ptr error) {
    if (m_state->done) return false;
    m_state->error = std::move(error);
    m_state->complete();
    return true;
  }

 private:
  std::shared_ptr<detail::TaskState<T>> m_state;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(this->state);
}
}  // namespace detail

// Resumes in the next frame's phase 4.
inline detail::NextFrameAwaiter nextFrame() { return {}; }
// Goes on once `condition` is true; tested now, then once per frame in phase 4.
inline detail::UntilAwaiter until(std::function<bool()> condition) { return detail::UntilAwaiter(std::move(condition)); }
// Goes on once `seconds` of game time have passed (tested in phase 4, at least one frame).
inline detail::DelayAwaiter delay(double seconds) { return detail::DelayAwaiter(seconds); }

}  // namespace platform
