// Capture of the engine log for an on-screen reader (the debug overlay).
//
// While a LogCapture lives, every line the engine log lets through, from any thread, is queued
// with its level, its stack trace (the log attaches one to Error, Assert and Exception lines)
// and the wall-clock time it was written. The log's listener only queues; the owner hands the
// queued lines to its callback on the frame thread with deliver(), so the callback alone
// touches the owner's state, and a line that the callback itself logs waits for the next
// deliver() instead of re-entering it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

class LogCapture {
 public:
  struct Line {
    LogLevel level = LogLevel::Log;
    std::string message;
    std::string stackTrace;
    std::chrono::system_clock::time_point time;
  };
  using Callback = std::function<void(Line&& line)>;

  // Lines queued beyond this many (a frame thread that stopped delivering) drop the oldest.
  static constexpr std::size_t kDefaultMaxPending = 100000;

  // Attaches to the engine log.
  explicit LogCapture(Callback callback, std::size_t maxPending = kDefaultMaxPending);
  // Detaches; lines still queued are dropped.
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Hands the queued lines to the callback, oldest first, and returns how many. Frame thread.
  std::size_t deliver();
  std::size_t pendingCount() const;
  // Lines dropped because the queue was full.
  std::uint64_t droppedCount() const;

 private:
  struct Queue;
  std::shared_ptr<Queue> m_queue;
  Callback m_callback;
  Log::ListenerId m_listener = 0;
  std::vector<Line> m_delivering;  // reused between deliveries
  bool m_inDeliver = false;
};

}  // namespace platform
