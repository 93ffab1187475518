/*
 * Delivers each log entry to the registered listeners on the thread that writes it. The listener
 * list is immutable once published: adding or removing builds a new list and swaps the shared
 * pointer, while a write walks the snapshot it took. No lock is held during delivery, so a
 * listener may log or change the list, and must itself cope with calls from several threads at
 * once. The console is an ordinary listener whose id is remembered so that it can be replaced.
 * Where both locks are needed, g_consoleMutex is taken before g_mutex.
 */
#include "platform/log/Log.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Registered {
  Log::ListenerId id;
  Log::Listener listener;
};
using ListenerList = std::vector<Registered>;

// Listeners are swapped as a whole, so a writer holds the lock only to copy a pointer
// and may call listeners that themselves log.
std::mutex g_mutex;
std::shared_ptr<const ListenerList> g_listeners = std::make_shared<ListenerList>();
// Ids start at 1, which leaves 0 free to mean that no console is installed.
std::atomic<Log::ListenerId> g_nextId{1};
std::atomic<bool> g_enabled{true};
std::mutex g_consoleMutex;
Log::ListenerId g_consoleId = 0;

std::shared_ptr<const ListenerList> snapshot() {
  std::lock_guard lock(g_mutex);
  return g_listeners;
}

std::string captureStack() {
  void* frames[32];
  int count = ::backtrace(frames, 32);
  char** symbols = ::backtrace_symbols(frames, count);
  if (symbols == nullptr) return {};
  std::string trace;
  for (int i = 2; i < count; ++i) {  // skip captureStack and the writer itself
    trace += symbols[i];
    trace += '\n';
  }
  // backtrace_symbols returns one malloc'd block holding the pointers and their texts, so a single
  // free releases it all; the strings must not be freed one by one.
  std::free(symbols);
  return trace;
}

bool wantsStack(LogLevel level) {
  return level == LogLevel::Error || level == LogLevel::Assert || level == LogLevel::Exception;
}

}  // namespace

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Log: return "Log";
    case LogLevel::Exception: return "Exception";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Log";
}

int severity(LogLevel level) {
  switch (level) {
    case LogLevel::Log: return 0;
    case LogLevel::Warning: return 1;
    default: return 2;
  }
}

void Log::write(LogLevel level, std::string_view message, const Object* context) {
  if (!g_enabled.load(std::memory_order_relaxed)) return;
  auto listeners = snapshot();
  // Leaves before the stack capture, the costly part, when nobody listens.
  if (listeners->empty()) return;
  std::string stack = wantsStack(level) ? captureStack() : std::string();
  // The entry only views `message` and the local `stack`, so a listener that keeps text beyond the
  // call must copy it.
  LogEntry entry{level, message, stack, context};
  for (const auto& registered : *listeners) registered.listener(entry);
}

void Log::exception(const std::exception& error, const Object* context) {
  write(LogLevel::Exception, error.what(), context);
}

Log::ListenerId Log::addListener(Listener listener) {
  ListenerId id = g_nextId.fetch_add(1);
  std::lock_guard lock(g_mutex);
  auto next = std::make_shared<ListenerList>(*g_listeners);
  next->push_back({id, std::move(listener)});
  g_listeners = std::move(next);
  return id;
}

// A write that took its snapshot earlier may still call the removed listener after this returns,
// so what the listener captures must outlive such calls. An unknown id changes nothing.
void Log::removeListener(ListenerId id) {
  std::lock_guard lock(g_mutex);
  auto next = std::make_shared<ListenerList>();
  for (const auto& registered : *g_listeners) {
    if (registered.id != id) next->push_back(registered);
  }
  g_listeners = std::move(next);
}

void Log::setEnabled(bool enabled) { g_enabled.store(enabled); }
bool Log::enabled() { return g_enabled.load(); }

Log::ListenerId Log::installConsole(LogLevel maxLevel) {
  std::lock_guard consoleLock(g_consoleMutex);
  if (g_consoleId != 0) removeListener(g_consoleId);
  int threshold = severity(maxLevel);
  g_consoleId = addListener([threshold](const LogEntry& entry) {
    // With a maxLevel of Warning the threshold is 1: Log (0) is dropped, Warning (1) goes to
    // stdout and the error levels (2) go to stderr.
    if (severity(entry.level) < threshold) return;
    std::FILE* out = severity(entry.level) >= 2 ? stderr : stdout;
    // One call per line keeps lines from different threads whole.
    std::string line;
    // The longest prefix, "[Exception] ", takes 12 characters and the newline one more, so 16
    // spare bytes avoid a second allocation.
    line.reserve(entry.message.size() + 16);
    line += '[';
    line += toString(entry.level);
    line += "] ";
    line += entry.message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
  });
  return g_consoleId;
}

}  // namespace platform
