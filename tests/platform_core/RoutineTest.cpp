/*
 * Checks how coroutines advance under a RoutineHost as frames go by, and what ends them. start()
 * runs a routine up to its first suspension; later frames test whatever it yielded and resume it
 * when the wait is over. The tests let routines record frame numbers through pointers to locals,
 * run frames with the fixture's helpers, and compare the records. Time and the frame loop are
 * shared state, so the expected numbers count frames from 0 within each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineHost.h"

namespace platform::test {
namespace {

// The host is a member of the derived fixture, so it is destroyed, with any routines still in it,
// before the members of EngineTest.
class RoutineTest : public EngineTest {
 protected:
  RoutineHost host;
};

// Records the frame of each step in `frames`.
Routine stepsEachFrame(std::vector<std::uint64_t>* frames, int steps) {
  for (int i = 0; i < steps; ++i) {
    frames->push_back(Time::frameCount());
    co_yield nullptr;
  }
  // One more record follows the loop, so a routine with `steps` yields that runs to its end leaves
  // steps + 1 entries: with 2 steps, frames 0, 1 and 2.
  frames->push_back(Time::frameCount());
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndEachPlainYieldWaitsOneFrame) {
  std::vector<std::uint64_t> frames;
  const RoutineHandle handle = host.start(stepsEachFrame(&frames, 2));
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{0}));
  EXPECT_TRUE(host.isRunning(handle));
  frame();
  frame();
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1, 2}));
  EXPECT_FALSE(host.isRunning(handle));
  EXPECT_EQ(host.runningCount(), 0u);
}

TEST_F(RoutineTest, AnyValueThatIsNoWaitInstructionWaitsOneFrameAndIsCurrent) {
  Routine routine = []() -> Routine {
    co_yield 42;
    co_yield std::string("text");
  }();
  // Here the routine is driven by hand, without a host. moveNext() runs to the next yield and
  // gives false once the body has ended.
  ASSERT_TRUE(routine.moveNext());
  EXPECT_EQ(std::any_cast<int>(routine.current()), 42);
  ASSERT_TRUE(routine.moveNext());
  EXPECT_EQ(std::any_cast<std::string>(routine.current()), "text");
  EXPECT_FALSE(routine.moveNext());

  std::vector<std::uint64_t> frames;
  // Data goes in as parameters, not captures. A coroutine copies its parameters into its own
  // frame, whereas captures stay in the lambda object, a temporary that is gone when the routine
  // resumes.
  host.start([](std::vector<std::uint64_t>* out) -> Routine {
    co_yield 7;
    out->push_back(Time::frameCount());
  }(&frames));
  frame();
  // The yielded 7 is not a number of frames: the routine goes on in frame 1.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1}));
}

Routine inner(std::vector<std::string>* trace) {
  trace->push_back("inner-1@" + std::to_string(Time::frameCount()));
  co_yield nullptr;
  trace->push_back("inner-2@" + std::to_string(Time::frameCount()));
}

Routine outer(std::vector<std::string>* trace) {
  trace->push_back("outer-1@" + std::to_string(Time::frameCount()));
  co_yield inner(trace);
  trace->push_back("outer-2@" + std::to_string(Time::frameCount()));
  co_yield inner(trace);
  trace->push_back("outer-3@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndOuterGoesOnInTheFrameItEnds) {
  std::vector<std::string> trace;
  host.start(outer(&trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"outer-1@0", "inner-1@0"}));
  frame();
  // A single frame carries the chain through three steps: the first inner routine ends, the outer
  // one goes on, and the second inner one starts, all in frame 1.
  EXPECT_EQ(trace, (std::vector<std::string>{"outer-1@0", "inner-1@0", "inner-2@1", "outer-2@1", "inner-1@1"}));
  frame();
  EXPECT_EQ(trace.back(), "outer-3@2");
  EXPECT_EQ(host.runningCount(), 0u);
}

TEST_F(RoutineTest, NestedValuesAreYieldedOn) {
  Routine routine = []() -> Routine {
    co_yield []() -> Routine {
      co_yield 1;
      co_yield 2;
    }();
    co_yield 3;
  }();
  // moveNext() on the outer routine steps through the nested one, so its values 1 and 2 show up as
  // current() before the outer 3.
  std::vector<int> values;
  while (routine.moveNext()) values.push_back(std::any_cast<int>(routine.current()));
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
}

struct CountingWait : CustomYield {
  int asked = 0;
  int until = 3;
  // The count goes up before the comparison. With `until` at 3, the first two questions answer
  // true and the third ends the wait.
  bool keepWaiting() override { return ++asked < until; }
};

struct Flag : AsyncOperation {
  bool done = false;
  bool isDone() const override { return done; }
};

TEST_F(RoutineTest, WaitsAreTestedOncePerFrameFromTheNextFrameOn) {
  int conditionCalls = 0;
  bool open = false;
  bool passedUntil = false;
  host.start([](int* calls, bool* gate, bool* passed) -> Routine {
    co_yield WaitUntil{[=] {
      ++*calls;
      return *gate;
    }};
    *passed = true;
  }(&conditionCalls, &open, &passedUntil));
  // Starting the routine does not test the condition. The first test comes in the next frame, so
  // three frames make three calls.
  EXPECT_EQ(conditionCalls, 0);
  frames(3);
  EXPECT_EQ(conditionCalls, 3);
  open = true;
  frame();
  EXPECT_EQ(conditionCalls, 4);
  EXPECT_TRUE(passedUntil);

  CountingWait custom;
  bool passedCustom = false;
  host.start([](CountingWait* wait, bool* passed) -> Routine {
    // The yielded object is the test's own local, and its count is read afterwards. The host
    // therefore asks this object and not a copy, and it has to outlive the wait.
    co_yield *wait;
    *passed = true;
  }(&custom, &passedCustom));
  frames(2);
  EXPECT_FALSE(passedCustom);
  frame();
  EXPECT_EQ(custom.asked, 3);
  EXPECT_TRUE(passedCustom);

  auto op = std::make_shared<Flag>();
  bool passedOp = false;
  host.start([](std::shared_ptr<Flag> operation, bool* passed) -> Routine {
    co_yield operation;
    *passed = true;
  }(op, &passedOp));
  frame();
  EXPECT_FALSE(passedOp);
  op->done = true;
  frame();
  EXPECT_TRUE(passedOp);
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
  std::uint64_t resumedAt = 0;
  host.start([](std::uint64_t* at) -> Routine {
    co_yield WaitForSeconds{1.0};
    *at = Time::frameCount();
  }(&resumedAt));
  // Three frames of 0.25 make 0.75 seconds, short of the 1.0 asked for. The five paused frames add
  // nothing, and the next one reaches exactly 1.0, so the routine resumes in frame 3 + 5 + 1 = 9.
  // The steps are exact in binary, so no rounding moves that frame.
  frames(3, 0.25);
  EXPECT_EQ(resumedAt, 0u);
  Time::setTimeScale(0);
  frames(5, 0.25);  // paused game time holds the wait
  EXPECT_EQ(resumedAt, 0u);
  Time::setTimeScale(1);
  frame(0.25);
  EXPECT_EQ(resumedAt, 9u);
}

TEST_F(RoutineTest, WaitForEndOfFrameResumesInPhaseSevenOfTheSameFrame) {
  std::vector<std::pair<std::uint64_t, int>> seen;
  FrameLoop::addHook(Phase::Update, [&] {
    // The hook runs in each frame's Update; this test lets it start one routine, from inside frame
    // 2, so that the end of that same frame is still to come.
    if (Time::frameCount() == 2) {
      host.start([](std::vector<std::pair<std::uint64_t, int>>* out) -> Routine {
        co_yield WaitForEndOfFrame{};
        out->emplace_back(Time::frameCount(), FrameLoop::currentPhase());
      }(&seen));
    }
  });
  frames(3);
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, int>>{{2, 7}}));
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
  std::vector<std::uint64_t> a;
  std::vector<std::uint64_t> b;
  const RoutineHandle first = host.start(stepsEachFrame(&a, 10));
  const RoutineHandle second = host.start(stepsEachFrame(&b, 10));
  frame();
  host.stop(first);
  EXPECT_FALSE(host.isRunning(first));
  EXPECT_TRUE(host.isRunning(second));
  frames(2);
  // The first routine recorded frames 0 and 1 before it was stopped. The second went on through
  // frames 2 and 3 and has four entries.
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 4u);

  int after = 0;
  RoutineHandle self;
  self = host.start([](RoutineHost* h, RoutineHandle* me, int* count) -> Routine {
    // The handle exists only after start() has returned, and start() runs the first step. This
    // yield puts off reading `*me` until the handle has been assigned.
    co_yield nullptr;
    // Stopping from inside does not cut the current step short. The body goes on to the next yield
    // and is not resumed after it, so the count stays 0.
    h->stop(*me);
    co_yield nullptr;
    ++*count;
  }(&host, &self, &after));
  frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(host.isRunning(self));
  host.stopAll();
  EXPECT_EQ(host.runningCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
  const RoutineHandle handle = host.start([]() -> Routine {
    co_yield nullptr;
    co_yield []() -> Routine {
      throw std::runtime_error("broken step");
      // Not reached, but a function body needs a coroutine keyword to be a coroutine; without it
      // the lambda would not return a Routine.
      co_return;
    }();
  }());
  EXPECT_TRUE(host.isRunning(handle));
  frame();
  EXPECT_FALSE(host.isRunning(handle));
  EXPECT_TRUE(log.contains(LogLevel::Exception, "broken step"));
  frame();  // nothing left to resume
}

struct Runner : Behaviour {};

TEST_F(RoutineTest, RoutinesDieWithTheirComponent) {
  std::vector<std::uint64_t> frames_;
  auto* object = SceneObject::create("runner");
  auto* runner = object->addComponent<Runner>();
  const RoutineHandle handle = runner->startRoutine(stepsEachFrame(&frames_, 100));
  frame();
  Object::destroy(object);
  // The component pointer can still be used here because a destroyed object is held until the
  // frame ends. Its routine has already been stopped, so the record stays at frames 0 and 1.
  EXPECT_FALSE(runner->isRoutineRunning(handle));
  frames(2);
  EXPECT_EQ(frames_.size(), 2u);
}

TEST_F(RoutineTest, DestroyingItsOwnObjectFromInsideIsSafe) {
  auto* object = SceneObject::create("self-destroying");
  auto* runner = object->addComponent<Runner>();
  bool after = false;
  runner->startRoutine([](SceneObject* o, bool* ranOn) -> Routine {
    co_yield nullptr;
    Object::destroy(o);
    *ranOn = true;  // the step goes on to its next suspension
    co_yield nullptr;
    *ranOn = false;
  }(object, &after));
  frames(3);
  EXPECT_TRUE(after);
  EXPECT_EQ(SceneObject::find("self-destroying"), nullptr);
}

// Frame-thread-only operations stop a debug build when another thread calls them.
using FrameThreadDeathTest = RoutineTest;

// The alias reuses the fixture under a suite name ending in DeathTest, which GoogleTest runs ahead
// of other suites.
TEST_F(FrameThreadDeathTest, StartingARoutineOffTheFrameThreadStopsADebugBuild) {
#if defined(NDEBUG)
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  // This style runs the test binary afresh for the child instead of going on from a bare fork,
  // which matters when threads are involved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::uint64_t> frames;
  // The statement runs in a child process. That child must die with this text on its error output,
  // while the test process goes on.
  EXPECT_DEATH(
      {
        std::thread worker([&] { host.start(stepsEachFrame(&frames, 1)); });
        worker.join();
      },
      "Starting a routine is for the frame thread");
#endif
}

}  // namespace
}  // namespace platform::test
