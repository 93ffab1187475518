// Collects the engine log's entries for the length of a test.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace vexil_test {

// The message is a copy of its own, while the context is only a pointer for comparison; it may
// outlive its object and must not be dereferenced.
struct CapturedEntry {
  platform::LogLevel level;
  std::string message;
  const platform::Object* context;
};

class LogCapture {
 public:
  LogCapture() {
    // The listener holds this object's address, and the destructor removes it by id. A copy would
    // share that id and remove the listener twice, so copying is deleted.
    m_Id = platform::Log::addListener([this](const platform::LogEntry& entry) {
      std::lock_guard lock(m_Mutex);
      m_Entries.push_back({entry.level, std::string(entry.message), entry.context});
    });
  }
  ~LogCapture() { platform::Log::removeListener(m_Id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedEntry> entries() const {
    std::lock_guard lock(m_Mutex);
    return m_Entries;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    // Iterates over a copy taken under the lock. Holding the lock here as well would deadlock,
    // since std::mutex is not recursive.
    for (const auto& entry : entries()) texts.push_back(entry.message);
    return texts;
  }
  // Matches whole messages, not parts of them.
  int count(const std::string& message) const {
    int n = 0;
    for (const auto& entry : entries()) n += entry.message == message ? 1 : 0;
    return n;
  }
  void clear() {
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<CapturedEntry> m_Entries;
  platform::Log::ListenerId m_Id = 0;
};

}  // namespace vexil_test
