/*
 * Hands closures to the frame thread through two vectors: post() appends to `waiting` under the
 * mutex, and runPosted() swaps that batch into `running` and calls it unlocked. The frame thread's
 * id sits beside them in an atomic, so isCurrent() takes no lock.
 */
#include "platform/core/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> waiting;
  std::vector<std::function<void()>> running;  // swapped in by runPosted, capacity kept
  std::atomic<std::thread::id> frameThread{std::this_thread::get_id()};
};

Queue& queue() {
  static Queue q;
  return q;
}

// The main thread binds while static initialisation runs on it.
const bool g_bound = [] {
  // Builds the static now; otherwise the first thread to reach queue() would be recorded as the
  // frame thread.
  queue();
  return true;
}();
}  // namespace

void MainThread::post(std::function<void()> work) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.waiting.push_back(std::move(work));
}

bool MainThread::isCurrent() { return queue().frameThread.load() == std::this_thread::get_id(); }

void MainThread::expectCurrent([[maybe_unused]] const char* operation) {
#if !defined(NDEBUG)
  if (isCurrent()) return;
  std::fprintf(stderr, "%s is for the frame thread and was called from another thread\n", operation);
  std::abort();
#endif
}

void MainThread::bindToCurrentThread() { queue().frameThread.store(std::this_thread::get_id()); }

std::size_t MainThread::pendingCount() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

void MainThread::runPosted() {
  expectCurrent("Running the posted work");
  Queue& q = queue();
  {
    std::lock_guard lock(q.mutex);
    if (q.waiting.empty()) return;
    // `running` was cleared after the previous batch, so `waiting` becomes empty but keeps earlier
    // capacity. Calling the work outside the lock lets it post() without deadlocking on the
    // non-recursive mutex.
    q.running.swap(q.waiting);
  }
  // Work may post more: that goes to `waiting` and runs next frame.
  for (auto& work : q.running) {
    // Caught per item, so one failure does not stop the rest of the batch.
    try {
      work();
    } catch (const std::exception& error) {
      Log::exception(error);
    } catch (...) {
      Log::write(LogLevel::Exception, "Posted work ended with an unknown exception");
    }
  }
  q.running.clear();
}

namespace detail {
void resetMainThread() {
  Queue& q = queue();
  // Declared outside the locked block: the closures die after the unlock, so destructors of
  // captured state may call post().
  std::vector<std::function<void()>> drop;
  {
    std::lock_guard lock(q.mutex);
    drop.swap(q.waiting);
  }
}
}  // namespace detail

}  // namespace platform
