/*
 * Steps a frame loop by hand and checks when coroutine tasks start, in which phase they resume,
 * how results and exceptions reach whoever awaits them, and what a reset does to suspended ones.
 * The coroutines report through pointers to locals of the test body, so those locals have to stay
 * alive until the last write. Timing is expressed in calls to frame() and frames(): a condition
 * checked before such a call and again after it pins down the frame in which a task moved on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/routine/Task.h"
#include "platform/thread/BackgroundOperation.h"

namespace platform::test {
namespace {

class TaskTest : public EngineTest {};

// The first pair is recorded before any suspension, so it belongs to the caller's own stack and
// shows phase 0; the later two come from the frame loop and show phase 4.
Task<int> countFrames(std::vector<std::pair<std::uint64_t, int>>* seen) {
  seen->emplace_back(Time::frameCount(), FrameLoop::currentPhase());
  co_await nextFrame();
  seen->emplace_back(Time::frameCount(), FrameLoop::currentPhase());
  co_await nextFrame();
  seen->emplace_back(Time::frameCount(), FrameLoop::currentPhase());
  co_return 5;
}

TEST_F(TaskTest, StartsAtOnceAndResumesInPhaseFourOfLaterFrames) {
  std::vector<std::pair<std::uint64_t, int>> seen;
  Task<int> task = countFrames(&seen);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(task.isDone());
  // Asking early raises an error instead of waiting for the value.
  EXPECT_THROW(task.result(), std::logic_error);
  frames(2);
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, int>>{{0, 0}, {1, 4}, {2, 4}}));
  ASSERT_TRUE(task.isDone());
  EXPECT_EQ(task.result(), 5);
}

Task<int> failing() {
  co_await nextFrame();
  throw std::runtime_error("task failed");
}

Task<std::string> awaitsOthers(bool* sawError) {
  const int a = co_await Task<int>::fromResult(2);
  try {
    co_await failing();
  } catch (const std::runtime_error&) {
    *sawError = true;
  }
  bool open = false;
  int polls = 0;
  // Posting defers the lambda to a later frame, so the first poll below still sees the flag
  // closed.
  MainThread::post([&open] { open = true; });
  co_await until([&] {
    ++polls;
    return open;
  });
  co_return std::to_string(a) + "/" + std::to_string(polls);
}

TEST_F(TaskTest, AwaitsOtherTasksConditionsAndRethrows) {
  bool sawError = false;
  Task<std::string> task = awaitsOthers(&sawError);
  frames(3);
  ASSERT_TRUE(task.isDone());
  EXPECT_TRUE(sawError);
  // The condition is tested when awaited (closed) and once in phase 4 (open since phase 2).
  EXPECT_EQ(task.result(), "2/2");
  // The co_await took delivery of the exception, so it counts as observed and stays out of the
  // log.
  EXPECT_FALSE(log.contains(LogLevel::Exception, "task failed"));
}

TEST_F(TaskTest, AnUnobservedFailureIsLoggedWhenDropped) {
  failing();  // fire and forget: it runs on
  frame();
  EXPECT_TRUE(log.contains(LogLevel::Exception, "task failed"));

  // Here the handle is kept, so the failure stays in the task and comes out when the result is
  // read.
  Task<int> kept = failing();
  frame();
  EXPECT_TRUE(kept.isFaulted());
  EXPECT_THROW(kept.result(), std::runtime_error);
}

Task<> waitSource(TaskSource<int>* source, int* got) { *got = co_await source->task(); }

TEST_F(TaskTest, CompletionSourceResumesItsAwaiter) {
  TaskSource<int> source;
  int got = 0;
  Task<> waiting = waitSource(&source, &got);
  frame();
  EXPECT_FALSE(waiting.isDone());
  EXPECT_TRUE(source.setResult(9));
  // The first result wins; a second one is refused and 9 stays.
  EXPECT_FALSE(source.setResult(10));
  // No frame runs between setResult and this check, so the waiter was resumed inside that call.
  EXPECT_EQ(got, 9);
  EXPECT_TRUE(waiting.isDone());
}

Task<int> onWorker(bool* resumedOnFrameThread) {
  auto op = BackgroundOperation<int>::run([] { return 21 * 2; });
  const int value = co_await op;
  // A worker that finished before the await does not suspend the task at all, so only the
  // thread is certain, not the phase.
  *resumedOnFrameThread = MainThread::isCurrent();
  co_return value;
}

TEST_F(TaskTest, AwaitingABackgroundOperationGivesItsResultOnTheFrameThread) {
  bool onFrameThread = false;
  Task<int> task = onWorker(&onFrameThread);
  // The count bounds the wait at 2000 frames, so a lost result fails the test instead of hanging
  // it; the sleep gives the worker time to run.
  for (int i = 0; i < 2000 && !task.isDone(); ++i) {
    frame();
    if (!task.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(task.isDone());
  EXPECT_EQ(task.result(), 42);
  EXPECT_TRUE(onFrameThread);
}

TEST_F(TaskTest, DelayCountsGameTime) {
  bool done = false;
  // The flag is a parameter, not a capture: parameters are copied into the coroutine frame, while
  // the closure is a temporary that dies at the end of this statement, before the delay is over.
  [](bool* flag) -> Task<> {
    co_await delay(0.5);
    *flag = true;
  }(&done);
  frame(0.25);
  EXPECT_FALSE(done);
  frame(0.25);
  EXPECT_TRUE(done);
}

TEST_F(TaskTest, ResetDestroysSuspendedTasks) {
  TaskSource<> never;
  bool finished = false;
  [](TaskSource<>* s, bool* flag) -> Task<> {
    co_await s->task();
    *flag = true;
  }(&never, &finished);
  [](bool* flag) -> Task<> {
    for (;;) co_await nextFrame();
    *flag = true;
  }(&finished);
  frame();
  Engine::reset();  // leaves no frame behind (the leak checker would say)
  // Completing the source now must not reach the destroyed waiter, which would set the flag.
  never.setResult();
  EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace platform::test
