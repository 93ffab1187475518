// BackgroundOperation<T>: work run on the shared thread pool, seen from the frame thread as an
// AsyncOperation (a routine yields it, a task awaits it and gets its result). isDone is an
// atomic any thread may poll. result() blocks until done, then gives the value or rethrows
// the work's exception; so taking the result of a pending operation completes it at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "platform/routine/AsyncOperation.h"
#include "platform/thread/ThreadPool.h"

namespace platform {

template <class T>
class BackgroundOperation : public AsyncOperation {
 public:
  // Posts `work` to the shared pool.
  static std::shared_ptr<BackgroundOperation> run(std::function<T()> work) {
    auto op = std::make_shared<BackgroundOperation>();
    ThreadPool::shared().post([op, work = std::move(work)]() mutable { op->execute(work); });
    return op;
  }

  bool isDone() const override { return m_done.load(std::memory_order_acquire); }
  // Waits for the end; the value (copied) or the exception.
  decltype(auto) result() {
    wait();
    if (m_error) std::rethrow_exception(m_error);
    if constexpr (!std::is_void_v<T>) {
      return static_cast<T&>(*m_value);
    }
  }
  bool failed() {
    wait();
    return static_cast<bool>(m_error);
  }
  void wait() {
    if (isDone()) return;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return isDone(); });
  }

  // Runs `work` on the calling thread and records its end (used by run()).
  void execute(std::function<T()>& work) {
    try {
      if constexpr (std::is_void_v<T>) {
        work();
      } else {
        m_value.emplace(work());
      }
    } catch (...) {
      m_error = std::current_exception();
    }
    {
      std::lock_guard lock(m_mutex);
      m_done.store(true, std::memory_order_release);
    }
    m_changed.notify_all();
  }

 private:
  struct Empty {};
  std::atomic<bool> m_done{false};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::optional<std::conditional_t<std::is_void_v<T>, Empty, T>> m_value;
  std::exception_ptr m_error;
};

}  // namespace platform
