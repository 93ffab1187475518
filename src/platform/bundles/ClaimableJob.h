// A piece of work that runs once, either on a pool thread or, when its result is wanted
// before a worker has picked it up, on the thread that wants it. A caller that finds it
// already running waits for it. isDone() is an atomic any thread may poll.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/thread/ThreadPool.h"

namespace platform::detail {

template <class T>
class ClaimableJob : public std::enable_shared_from_this<ClaimableJob<T>> {
 public:
  explicit ClaimableJob(std::function<T()> work) : m_work(std::move(work)) {}

  // Queues the work on the shared pool. A job nobody holds any more is skipped there.
  void post() {
    std::weak_ptr<ClaimableJob> weak = this->shared_from_this();
    ThreadPool::shared().post([weak] {
      if (auto job = weak.lock()) job->tryRun();
    });
  }

  bool isDone() const { return m_state.load(std::memory_order_acquire) == kDone; }

  // Makes sure the work has ended: runs it here when nobody has started it, else waits.
  void complete() {
    if (tryRun()) return;
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return isDone(); });
  }

  // After complete(): the value, or the exception the work raised.
  T& value() {
    if (m_error) std::rethrow_exception(m_error);
    return *m_value;
  }
  bool failed() const { return static_cast<bool>(m_error); }

 private:
  static constexpr int kPending = 0, kRunning = 1, kDone = 2;

  bool tryRun() {
    int expected = kPending;
    if (!m_state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) return false;
    try {
      m_value.emplace(m_work());
    } catch (...) {
      m_error = std::current_exception();
    }
    m_work = nullptr;
    {
      std::lock_guard lock(m_mutex);
      m_state.store(kDone, std::memory_order_release);
    }
    m_finished.notify_all();
    return true;
  }

  std::function<T()> m_work;
  std::atomic<int> m_state{kPending};
  std::mutex m_mutex;
  std::condition_variable m_finished;
  std::optional<T> m_value;
  std::exception_ptr m_error;
};

}  // namespace platform::detail
