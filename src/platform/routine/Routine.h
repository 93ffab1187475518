// Routine: a C++20 coroutine the frame loop advances, one step per resumption.
//
//   Routine fade() { while (t < 1) { ...; co_yield nullptr; } co_yield WaitForSeconds{0.5}; }
//
// A Routine is lazy: nothing runs until it is advanced (RoutineHost::start runs the first
// step at once). What each yielded value means is in routine/Wait.h. A routine can also be
// driven by hand with moveNext()/current(), e.g. to re-yield another routine's values.
#pragma once

#include <any>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/routine/AsyncOperation.h"
#include "platform/routine/Wait.h"

namespace platform {

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::any current;           // the last yielded value (wait instructions as given)
    Handle child;               // a nested routine being driven, if any
    bool ownsChild = false;     // the child was yielded by value: destroy it when done
    std::exception_ptr error;

    // Declared so the promise is no aggregate: otherwise a member routine's parameters
    // (the object reference first) would be tried as its field initialisers.
    promise_type() = default;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    ~promise_type();

    // Suspends, except for a nested routine that is empty or already over (goes on at once).
    struct NestedYield {
      bool skip;
      bool await_ready() const noexcept { return skip; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    // Nested routines.
    NestedYield yield_value(Routine&& nested);
    NestedYield yield_value(Routine& nested);
    // Re-yields a value taken from another routine's current().
    std::suspend_always yield_value(const std::any& value) {
      current = value;
      return {};
    }
    template <class V>
    std::suspend_always yield_value(V&& value) {
      using D = std::remove_cvref_t<V>;
      if constexpr (std::is_base_of_v<CustomYield, D>) {
        current = static_cast<CustomYield*>(&value);
      } else if constexpr (std::is_base_of_v<AsyncOperation, D>) {
        current = static_cast<AsyncOperation*>(&value);
      } else if constexpr (IsOperationPtr<D>::value) {
        current = std::static_pointer_cast<AsyncOperation>(value);
      } else if constexpr (std::is_copy_constructible_v<D>) {
        current = D(std::forward<V>(value));
      } else {
        current = nullptr;  // a value std::any cannot hold: still one frame
      }
      return {};
    }

   private:
    template <class P>
    struct IsOperationPtr : std::false_type {};
    template <class P>
    struct IsOperationPtr<std::shared_ptr<P>> : std::is_base_of<AsyncOperation, P> {};
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(m_handle); }
  bool done() const { return !m_handle || m_handle.done(); }
  // Runs one step: resumes the innermost nested routine; a nested routine that ends lets its
  // parent go on at once, a newly yielded nested routine runs its first step at once.
  // Returns false once the routine has ended. An exception leaving the routine ends it and
  // is rethrown here.
  bool moveNext();
  // The value the routine (its innermost nested routine) yielded last; empty before the first step.
  const std::any& current() const;

  // Internal: the coroutine handle.
  Handle handle() const { return m_handle; }

 private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  Handle m_handle;
};

}  // namespace platform
