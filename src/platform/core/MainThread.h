// Handing work to the frame thread: what other threads post runs in phase 2 of the next
// frame, in arrival order. Work posted during phase 2 runs in the frame after.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

class MainThread {
 public:
  // Queues `work` for the frame thread. Safe from any thread (the frame thread too).
  static void post(std::function<void()> work);
  // True on the frame thread (the thread that made the FrameLoop; the main thread before).
  static bool isCurrent();
  // Debug builds stop the process with a line naming `operation` when it runs on another
  // thread than the frame thread; release builds do nothing.
  static void expectCurrent(const char* operation);
  // Makes the calling thread the frame thread.
  static void bindToCurrentThread();
  static std::size_t pendingCount();
  // Runs what was queued before this call (the frame loop's phase 2). Exceptions are logged.
  static void runPosted();
};

}  // namespace platform
