// ThreadPool: a bounded set of worker threads running posted work in order of arrival.
// The shared pool has max(2, min(8, hardware threads)) workers and joins at shutdown (process
// exit or shutdownShared). Exceptions leaving work are logged. Safe from any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class ThreadPool {
 public:
  explicit ThreadPool(std::size_t threads);
  // Runs what is queued, then joins.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  static ThreadPool& shared();
  // Joins the shared pool early (work posted afterwards runs on a fresh pool).
  static void shutdownShared();

  void post(std::function<void()> work);
  std::size_t threadCount() const { return m_threads.size(); }
  // Blocks until the queue is empty and no worker is busy.
  void waitIdle();

 private:
  void workerLoop();
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<std::function<void()>> m_queue;
  std::vector<std::thread> m_threads;
  std::size_t m_busy = 0;
  bool m_stopping = false;
};

}  // namespace platform
