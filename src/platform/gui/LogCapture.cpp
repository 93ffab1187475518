/*
 * Queues log lines as they are written and passes them on later. The listener runs on whichever
 * thread logs and touches only the shared Queue, under its mutex; deliver() moves the waiting
 * lines out under the same lock and calls back after releasing it.
 */
#include "platform/gui/LogCapture.h"

#include <deque>
#include <mutex>
#include <utility>

namespace platform {

// Shared with the log listener: a line written on another thread while the capture goes away
// still finds its queue.
struct LogCapture::Queue {
  mutable std::mutex mutex;
  std::deque<Line> lines;
  std::size_t maxPending = kDefaultMaxPending;
  std::uint64_t dropped = 0;
};

LogCapture::LogCapture(Callback callback, std::size_t maxPending)
    : m_queue(std::make_shared<Queue>()), m_callback(std::move(callback)) {
  // At least 1, so that a full queue has a line for the listener's pop_front() to remove.
  m_queue->maxPending = maxPending > 0 ? maxPending : 1;
  m_listener = Log::addListener([queue = m_queue](const LogEntry& entry) {
    Line line{entry.level, std::string(entry.message), std::string(entry.stackTrace),
              std::chrono::system_clock::now()};
    std::lock_guard lock(queue->mutex);
    if (queue->lines.size() >= queue->maxPending) {
      queue->lines.pop_front();
      ++queue->dropped;
    }
    queue->lines.push_back(std::move(line));
  });
}

LogCapture::~LogCapture() { Log::removeListener(m_listener); }

std::size_t LogCapture::deliver() {
  if (m_inDeliver) return 0;  // a callback that delivers again waits for the outer call
  m_delivering.clear();
  {
    std::lock_guard lock(m_queue->mutex);
    if (m_queue->lines.empty()) return 0;
    for (auto& line : m_queue->lines) m_delivering.push_back(std::move(line));
    m_queue->lines.clear();
  }
  m_inDeliver = true;
  // Clears the flag even when a callback throws; otherwise each later deliver() would return 0.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_inDeliver};
  // Runs without the lock: a callback that logs comes back through the listener, which takes the
  // same mutex.
  for (auto& line : m_delivering) m_callback(std::move(line));
  const std::size_t count = m_delivering.size();
  m_delivering.clear();
  return count;
}

std::size_t LogCapture::pendingCount() const {
  std::lock_guard lock(m_queue->mutex);
  return m_queue->lines.size();
}

std::uint64_t LogCapture::droppedCount() const {
  std::lock_guard lock(m_queue->mutex);
  return m_queue->dropped;
}

}  // namespace platform
