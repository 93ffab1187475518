#include "platform/gui/LogCapture.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {

// Shared with the log listener: a line written on another thread while the capture goes away
// still finds its queue.
struct LogCapture::Queue {
  mutable std::mutex mutex;
  std::vector<Entry> entries;
  std::string text;
  std::size_t maxPending = kDefaultMaxPending;
  std::uint64_t dropped = 0;

  // Drops the oldest `count` lines and the text only they used. Under the lock.
  void dropOldest(std::size_t count) {
    count = std::min(count, entries.size());
    const std::size_t keptFrom = count < entries.size() ? entries[count].offset : text.size();
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count));
    text.erase(0, keptFrom);
    for (Entry& entry : entries) entry.offset -= keptFrom;
    dropped += count;
  }
};

LogCapture::LogCapture(Callback callback, std::size_t maxPending)
    : m_queue(std::make_shared<Queue>()), m_callback(std::move(callback)) {
  m_queue->maxPending = maxPending > 0 ? maxPending : 1;
  m_listener = Log::addListener([queue = m_queue](const LogEntry& entry) {
    const auto now = std::chrono::system_clock::now();
    std::lock_guard lock(queue->mutex);
    if (queue->entries.size() >= queue->maxPending) queue->dropOldest(std::max<std::size_t>(1, queue->maxPending / 4));
    queue->entries.push_back({entry.level, queue->text.size(), entry.message.size(), entry.stackTrace.size(), now});
    queue->text.append(entry.message);
    queue->text.append(entry.stackTrace);
  });
}

LogCapture::~LogCapture() { Log::removeListener(m_listener); }

std::size_t LogCapture::deliver() {
  if (m_inDeliver) return 0;  // a callback that delivers again waits for the outer call
  m_entries.clear();
  m_text.clear();
  {
    std::lock_guard lock(m_queue->mutex);
    if (m_queue->entries.empty()) return 0;
    m_entries.swap(m_queue->entries);
    m_text.swap(m_queue->text);
  }
  m_inDeliver = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_inDeliver};
  const std::string_view text = m_text;
  for (const Entry& entry : m_entries) {
    m_callback(Line{entry.level, text.substr(entry.offset, entry.messageSize),
                    text.substr(entry.offset + entry.messageSize, entry.stackSize), entry.time});
  }
  return m_entries.size();
}

std::size_t LogCapture::pendingCount() const {
  std::lock_guard lock(m_queue->mutex);
  return m_queue->entries.size();
}

std::uint64_t LogCapture::droppedCount() const {
  std::lock_guard lock(m_queue->mutex);
  return m_queue->dropped;
}

}  // namespace platform
