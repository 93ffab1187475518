/*
 * Checks that a worker pool runs each posted job, outlives a job that throws, empties its queue
 * before it is destroyed, and hands results over to the frame thread. The counters are atomic
 * because workers write them while the test thread owns them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "EngineFixture.h"
#include "platform/core/MainThread.h"
#include "platform/thread/BackgroundOperation.h"
#include "platform/thread/ThreadPool.h"

namespace platform::test {
namespace {

TEST(ThreadPoolTest, RunsEverythingPostedFromManyThreadsOnBoundedWorkers) {
  ThreadPool pool(3);
  EXPECT_EQ(pool.threadCount(), 3u);
  std::atomic<int> ran{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < 250; ++i) pool.post([&ran] { ran.fetch_add(1); });
    });
  }
  // Join the posters first: the pool can be idle for a moment between two posts, so waiting
  // earlier could miss jobs. Then 4 x 250 gives 1000.
  for (auto& t : posters) t.join();
  pool.waitIdle();
  EXPECT_EQ(ran.load(), 1000);
  pool.post([] { throw std::runtime_error("worker failure"); });  // logged, the worker lives on
  pool.post([&ran] { ran.fetch_add(1); });
  pool.waitIdle();
  EXPECT_EQ(ran.load(), 1001);
}

TEST(ThreadPoolTest, DestructionRunsWhatIsQueuedThenJoins) {
  std::atomic<int> ran{0};
  {
    // The inner scope destroys the pool before the count is read, with no waitIdle to help.
    ThreadPool pool(1);
    for (int i = 0; i < 50; ++i) pool.post([&ran] { ran.fetch_add(1); });
  }
  EXPECT_EQ(ran.load(), 50);
}

class WorkerHandOverTest : public EngineTest {};

TEST_F(WorkerHandOverTest, WorkersHandResultsToTheFrameThread) {
  std::vector<int> delivered;
  for (int i = 0; i < 20; ++i) {
    ThreadPool::shared().post([&delivered, i] {
      EXPECT_FALSE(MainThread::isCurrent());
      MainThread::post([&delivered, i] {
        EXPECT_TRUE(MainThread::isCurrent());
        // The vector needs no lock, since it is touched on the frame thread alone.
        delivered.push_back(i);
      });
    });
  }
  // Once the workers are idle, their 20 posts are in the frame thread's queue, so a single frame
  // delivers them.
  ThreadPool::shared().waitIdle();
  frame();
  EXPECT_EQ(delivered.size(), 20u);

  auto op = BackgroundOperation<int>::run([]() -> int { throw std::runtime_error("no result"); });
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(op->isDone());
  EXPECT_THROW(op->result(), std::runtime_error);
}

}  // namespace
}  // namespace platform::test
