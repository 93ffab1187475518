#include "platform/thread/ThreadPool.h"

#include <algorithm>
#include <memory>

#include "platform/log/Log.h"

namespace platform {

namespace {
std::mutex g_sharedMutex;
std::unique_ptr<ThreadPool> g_shared;

std::size_t defaultThreads() {
  const unsigned hw = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(hw, 2, 8);
}

// Joins the shared pool before other statics go away.
struct SharedPoolJoiner {
  ~SharedPoolJoiner() { ThreadPool::shutdownShared(); }
} g_joiner;
}  // namespace

ThreadPool::ThreadPool(std::size_t threads) {
  if (threads == 0) threads = 1;
  m_threads.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (auto& t : m_threads) t.join();
}

ThreadPool& ThreadPool::shared() {
  std::lock_guard lock(g_sharedMutex);
  if (!g_shared) g_shared = std::make_unique<ThreadPool>(defaultThreads());
  return *g_shared;
}

void ThreadPool::shutdownShared() {
  std::unique_ptr<ThreadPool> pool;
  {
    std::lock_guard lock(g_sharedMutex);
    pool = std::move(g_shared);
  }
  pool.reset();  // joins outside the lock: work may still post
}

void ThreadPool::post(std::function<void()> work) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(work));
  }
  m_wake.notify_one();
}

void ThreadPool::waitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
}

void ThreadPool::workerLoop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_queue.empty()) return;  // stopping, and everything queued has run
      work = std::move(m_queue.front());
      m_queue.pop_front();
      ++m_busy;
    }
    try {
      work();
    } catch (const std::exception& error) {
      Log::exception(error);
    } catch (...) {
      Log::write(LogLevel::Exception, "Pool work ended with an unknown exception");
    }
    work = nullptr;
    {
      std::lock_guard lock(m_mutex);
      --m_busy;
      if (m_queue.empty() && m_busy == 0) m_idle.notify_all();
    }
  }
}

}  // namespace platform
