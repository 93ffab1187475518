// The engine log: one process-wide sink that any thread may write to.
//
//   LogLevel      the five levels an entry can have
//   LogEntry      what a listener receives
//   Log           write / exception, listeners, the on/off switch, the console sink
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Object;

enum class LogLevel { Error, Assert, Warning, Log, Exception };

// Text of a level as the console shows it ("Error", "Warning", ...).
std::string_view toString(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string_view message;
  std::string_view stackTrace;  // filled for Error, Assert and Exception entries
  const Object* context;        // the object the entry points at, or null
};

class Log {
 public:
  using Listener = std::function<void(const LogEntry&)>;
  using ListenerId = std::uint64_t;

  // Writes one entry. Safe from any thread; listeners run on the writing thread.
  static void write(LogLevel level, std::string_view message, const Object* context = nullptr);
  // Writes an Exception entry whose message is the exception's text.
  static void exception(const std::exception& error, const Object* context = nullptr);

  static ListenerId addListener(Listener listener);
  static void removeListener(ListenerId id);

  // The engine's switch: while off, nothing reaches the listeners.
  static void setEnabled(bool enabled);
  static bool enabled();

  // Installs (or replaces) the console sink: entries at `maxLevel` or more severe go to
  // standard output, errors to standard error. Returns its listener id.
  static ListenerId installConsole(LogLevel maxLevel = LogLevel::Log);
};

// Severity order used by the console filter: Error/Exception/Assert > Warning > Log.
int severity(LogLevel level);

}  // namespace platform
