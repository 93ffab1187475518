/*
 * Advances a coroutine together with the chain of nested routines it has yielded. Each promise
 * links to its child, so a step descends to the innermost routine, resumes that one, and climbs
 * back up when it ends. yield_value only records the child; the step that resumed the parent then
 * runs the child's first step. An owned child is destroyed along with its link, a borrowed one is
 * only unlinked.
 */
#include "platform/routine/Routine.h"

namespace platform {

namespace {
const std::any& emptyValue() {
  static const std::any empty;
  return empty;
}

void dropChild(Routine::promise_type& promise) {
  // Destroying the child runs its promise's destructor, which drops its own child in turn, so a
  // whole owned chain is freed from the top.
  if (promise.child && promise.ownsChild) promise.child.destroy();
  promise.child = {};
  promise.ownsChild = false;
}

// Advances `h` one step: true when it is suspended on a value, false when it ended.
bool step(Routine::Handle h) {
  auto& promise = h.promise();
  if (promise.child) {
    if (step(promise.child)) return true;
    // The nested routine ended: the parent goes on in this same step.
    std::exception_ptr childError = promise.child.promise().error;
    dropChild(promise);
    if (childError) std::rethrow_exception(childError);
  }
  // Goes round again only when a nested routine ended within its first step: a child without any
  // co_yield is dropped and the parent resumed in the same call.
  for (;;) {
    promise.current.reset();
    h.resume();
    if (promise.error) std::rethrow_exception(promise.error);
    if (h.done()) return false;
    if (!promise.child) return true;
    // A nested routine was yielded: its first step runs now.
    if (step(promise.child)) return true;
    std::exception_ptr childError = promise.child.promise().error;
    dropChild(promise);
    if (childError) std::rethrow_exception(childError);
  }
}
}  // namespace

Routine::promise_type::~promise_type() { dropChild(*this); }

Routine::promise_type::NestedYield Routine::promise_type::yield_value(Routine&& nested) {
  dropChild(*this);
  current.reset();
  if (!nested.m_handle || nested.m_handle.done()) return {true};
  child = std::exchange(nested.m_handle, {});
  ownsChild = true;
  return {false};
}

Routine::promise_type::NestedYield Routine::promise_type::yield_value(Routine& nested) {
  dropChild(*this);
  current.reset();
  if (!nested.m_handle || nested.m_handle.done()) return {true};
  child = nested.m_handle;
  ownsChild = false;
  return {false};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

bool Routine::moveNext() {
  if (!m_handle || m_handle.done()) return false;
  return step(m_handle);
}

const std::any& Routine::current() const {
  if (!m_handle) return emptyValue();
  Handle h = m_handle;
  while (h.promise().child) h = h.promise().child;
  return h.promise().current;
}

}  // namespace platform
