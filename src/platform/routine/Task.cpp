/*
 * Supports tasks with error logging, the game clock and a set of live coroutine frames keyed by
 * address. A promise adds its frame when built and removes it when destroyed, so
 * destroyAllTaskFrames() can find those still suspended.
 */
#include "platform/routine/Task.h"

#include <unordered_set>
#include <vector>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform::detail {

namespace {
std::unordered_set<void*>& liveFrames() {
  static std::unordered_set<void*> frames;
  return frames;
}
}  // namespace

void reportUnobservedTaskError(const std::exception_ptr& error) noexcept {
  try {
    // Rethrowing is how the type behind an exception_ptr is recovered; `error` must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::exception(e);
  } catch (...) {
    Log::write(LogLevel::Exception, "A task ended with an unknown exception");
  }
}

void registerTaskFrame(std::coroutine_handle<> frame) { liveFrames().insert(frame.address()); }

void unregisterTaskFrame(std::coroutine_handle<> frame) { liveFrames().erase(frame.address()); }

void destroyAllTaskFrames() {
  // Destroying one frame never destroys another (frames own themselves), but it does
  // unregister itself: work on a copy.
  while (!liveFrames().empty()) {
    std::vector<void*> frames(liveFrames().begin(), liveFrames().end());
    for (void* address : frames) {
      // Looked up again because an address in the copy may have left the set since.
      if (liveFrames().count(address)) std::coroutine_handle<>::from_address(address).destroy();
    }
  }
}

double taskGameTime() { return Time::time(); }

}  // namespace platform::detail
