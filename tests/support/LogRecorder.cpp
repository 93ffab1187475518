/*
 * Registers a listener with the engine log that appends a copy of each entry to a store guarded by
 * a mutex. Readers get copies of that store, and the listener is removed with the recorder.
 */
#include "support/LogRecorder.h"

namespace testsupport {

LogRecorder::LogRecorder() {
  m_listener = platform::Log::addListener([lines = m_lines](const platform::LogEntry& entry) {
    std::lock_guard lock(lines->mutex);
    lines->lines.push_back({entry.level, std::string(entry.message)});
  });
}

LogRecorder::~LogRecorder() { platform::Log::removeListener(m_listener); }

std::vector<LogLine> LogRecorder::all() const {
  std::lock_guard lock(m_lines->mutex);
  return m_lines->lines;
}

std::vector<std::string> LogRecorder::lines(platform::LogLevel level, std::string_view prefix) const {
  std::vector<std::string> found;
  // all() returns a copy, so the filtering runs without the lock.
  for (const LogLine& line : all())
    if (line.level == level && line.message.starts_with(prefix)) found.push_back(line.message);
  return found;
}

void LogRecorder::clear() {
  std::lock_guard lock(m_lines->mutex);
  m_lines->lines.clear();
}

}  // namespace testsupport
