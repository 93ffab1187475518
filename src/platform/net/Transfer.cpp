/*
 * Settles a transfer once, checks its body limit and lets other threads wait for the end. finish()
 * writes the outcome before setting `done`, so a thread that sees the flag set can read the
 * result.
 */
#include "platform/net/Transfer.h"

#include <chrono>
#include <string>

namespace platform::net {

void Transfer::finish(WebResult outcome, long code, std::string message, bool notify) {
  if (done.load(std::memory_order_acquire)) return;
  bool success = outcome == WebResult::Success;
  // The sink is closed on failure too, but only a failed close after a success changes the
  // outcome.
  if (sink && !sink->close(success) && success) {
    outcome = WebResult::DataFailure;
    message = sink->failure();
  }
  result = outcome;
  responseCode = code;
  error = std::move(message);
  {
    // Without the lock, a waiter that had just found `done` false could miss the notification.
    std::lock_guard lock(mutex_);
    done.store(true, std::memory_order_release);
  }
  doneCv_.notify_all();
  if (!notify) return;
  if (onFinished) onFinished();
  if (finishHook) finishHook();
}

bool Transfer::admits(std::uint64_t bytes, bool declared) {
  // A limit of 0 means none.
  if (bodyLimit == 0 || bytes <= bodyLimit) return true;
  limitFailure = declared ? "The answer announces " + std::to_string(bytes) + " bytes, over the limit of " +
                                std::to_string(bodyLimit) + " bytes"
                          : "The body grew past the limit of " + std::to_string(bodyLimit) + " bytes";
  return false;
}

bool Transfer::waitFor(long waitMs) const {
  std::unique_lock lock(mutex_);
  return doneCv_.wait_for(lock, std::chrono::milliseconds(waitMs),
                          [this] { return done.load(std::memory_order_acquire); });
}

}  // namespace platform::net
