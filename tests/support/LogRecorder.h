// Test support: every engine log line written while a LogRecorder lives, from any thread, kept
// in order for the test to read.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace testsupport {

struct LogLine {
  platform::LogLevel level;
  std::string message;
};

class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // Every recorded line, in order.
  std::vector<LogLine> all() const;
  // The messages of the lines at `level` that start with `prefix`, in order.
  std::vector<std::string> lines(platform::LogLevel level, std::string_view prefix = "") const;
  // Forgets what was recorded so far.
  void clear();

 private:
  // Shared with the listener: a line written on another thread while the recorder goes still
  // finds it.
  struct Lines {
    std::mutex mutex;
    std::vector<LogLine> lines;
  };
  std::shared_ptr<Lines> m_lines = std::make_shared<Lines>();
  platform::Log::ListenerId m_listener = 0;
};

}  // namespace testsupport
