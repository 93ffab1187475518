/*
 * Steps the frame loop by hand on a manual clock and checks phase order, time scaling, posted
 * work, pacing, quitting and which components get called. Hooks, a recording component and two
 * endless routines append to one trace, which is compared with the expected sequence. Tests clear
 * the trace after set-up, so that it holds only what the frames did. The callbacks point at locals
 * of the test, so no frame may run after the test body has returned.
 */
#include <gtest/gtest.h>

#include <thread>

#include "EngineFixture.h"
#include "platform/core/Application.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineHost.h"

namespace platform::test {
namespace {

using Trace = std::vector<std::string>;

// Every callback uses trace without a null check, so it must be set before the component is
// attached.
struct Recorder : Behaviour {
  Trace* trace = nullptr;
  bool quitInUpdate = false;
  void onCreate() override { trace->push_back("onCreate"); }
  void start() override { trace->push_back("start"); }
  void update() override {
    trace->push_back("update");
    if (quitInUpdate) Application::quit();
  }
  void afterUpdate() override { trace->push_back("afterUpdate"); }
  void drawGui() override { trace->push_back("drawGui"); }
};

// Yields before it records, so the first entry comes from the first resume. The routine never ends
// by itself.
Routine everyFrame(Trace* trace) {
  for (;;) {
    co_yield nullptr;
    trace->push_back("routine");
  }
}

Routine atEndOfFrame(Trace* trace) {
  for (;;) {
    co_yield WaitForEndOfFrame{};
    trace->push_back("endOfFrame");
  }
}

class FrameLoopTest : public EngineTest {};

TEST_F(FrameLoopTest, PhasesRunInTheirOrder) {
  Trace trace;
  for (int phase = 1; phase <= 7; ++phase) {
    FrameLoop::addHook(static_cast<Phase>(phase), [&trace, phase] { trace.push_back("hook" + std::to_string(phase)); });
  }
  // The object takes ownership through the unique_ptr; the raw pointer stays usable only while
  // that object lives.
  auto* recorder = new Recorder;
  recorder->trace = &trace;
  SceneObject::create("recorder")->attach(std::unique_ptr<Component>(recorder));
  recorder->startRoutine(everyFrame(&trace));
  recorder->startRoutine(atEndOfFrame(&trace));
  // Joining the thread before the frame guarantees that the work is already queued when phase 2
  // runs.
  std::thread([&trace] { MainThread::post([&trace] { trace.push_back("posted"); }); }).join();
  trace.clear();

  frame();
  // In each phase the hook runs before the loop's own work: posted calls in phase 2, start and
  // update in 3, routines in 4. The second frame lacks "posted" and "start", which happen once.
  const Trace first{"hook1", "hook2", "posted", "hook3", "start",      "update", "hook4",     "routine",
                    "hook5", "afterUpdate", "hook6", "drawGui", "hook7", "endOfFrame"};
  EXPECT_EQ(trace, first);

  trace.clear();
  frame();
  const Trace second{"hook1", "hook2",      "hook3", "update", "hook4", "routine",
                     "hook5", "afterUpdate", "hook6", "drawGui",  "hook7", "endOfFrame"};
  EXPECT_EQ(trace, second);
}

TEST_F(FrameLoopTest, TimeAdvancesScaledAndUnscaled) {
  frame(0.5);
  EXPECT_EQ(Time::frameCount(), 1u);
  EXPECT_DOUBLE_EQ(Time::gameDelta(), 0.5);
  Time::setTimeScale(2);
  // At scale 2 the 0.25 s step counts as 0.5 s of game time, so game time is 0.5 + 0.5 = 1.0 while
  // real time is 0.5 + 0.25 = 0.75.
  frame(0.25);
  EXPECT_DOUBLE_EQ(Time::gameDelta(), 0.5);
  EXPECT_DOUBLE_EQ(Time::realDelta(), 0.25);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
  EXPECT_DOUBLE_EQ(Time::realTime(), 0.75);
  Time::setTimeScale(0);
  frame(1);
  EXPECT_DOUBLE_EQ(Time::gameDelta(), 0);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
  // Real time is read at the call, not at the frame's start.
  clock->advance(0.25);
  // Real time is 0.75 + 1 + 0.25 = 2.0, the last part added without a frame, so the frame count
  // stays at 3.
  EXPECT_DOUBLE_EQ(Time::realTimeSinceStart(), 2.0);
  EXPECT_EQ(Time::frameCount(), 3u);
}

TEST_F(FrameLoopTest, PostedWorkRunsInArrivalOrderAndWorkPostedDuringPhaseTwoWaits) {
  std::vector<int> seen;
  std::thread poster([&seen] {
    for (int i = 0; i < 500; ++i) MainThread::post([&seen, i] { seen.push_back(i); });
  });
  poster.join();
  // The outer call runs in the first frame after the 500 others and queues the inner one, which
  // must wait for the next frame. That is why the size is 500 first and 501 after.
  MainThread::post([&seen] { MainThread::post([&seen] { seen.push_back(-1); }); });
  frame();
  ASSERT_EQ(seen.size(), 500u);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
  frame();
  ASSERT_EQ(seen.size(), 501u);
  EXPECT_EQ(seen.back(), -1);
}

TEST_F(FrameLoopTest, QuitEndsRunAfterTheFrame) {
  Trace trace;
  auto* object = SceneObject::create("q");
  auto* recorder = new Recorder;
  recorder->trace = &trace;
  object->attach(std::unique_ptr<Component>(recorder));
  // Uses up the one-time start call, so the trace below holds a plain frame.
  frames(2);
  recorder->quitInUpdate = true;
  trace.clear();
  const std::uint64_t ran = loop.run(100);
  EXPECT_EQ(ran, 1u);
  EXPECT_TRUE(Application::quitRequested());
  // The frame that asked to quit ran to its end.
  EXPECT_EQ(trace, (Trace{"update", "afterUpdate", "drawGui"}));
}

TEST_F(FrameLoopTest, RunPacesFramesOnTheClock) {
  loop.setTargetFrameRate(10);
  // A frame limit of 0 means no limit here; the second argument ends the run after one second.
  const std::uint64_t ran = loop.run(0, 1.0);
  // A manual clock jumps to each frame's end: 1 s at 10 frames per second.
  EXPECT_EQ(ran, 10u);
  // Frame time is taken at the start of a frame. Ten frames start at 0, 0.1 and so on up to 0.9,
  // so the last one reads 0.9.
  EXPECT_NEAR(Time::realTime(), 0.9, 1e-9);
}

TEST_F(FrameLoopTest, OnlyActiveEnabledComponentsAreCalled) {
  Trace trace;
  auto* parent = SceneObject::create("parent");
  auto* child = SceneObject::createIn("child", nullptr, parent, true);
  auto* recorder = new Recorder;
  recorder->trace = &trace;
  child->attach(std::unique_ptr<Component>(recorder));
  trace.clear();
  // The child itself stays active; its parent being inactive is enough to silence its components.
  parent->setActive(false);
  frame();
  EXPECT_TRUE(trace.empty());
  parent->setActive(true);
  recorder->setEnabled(false);
  frame();
  EXPECT_TRUE(trace.empty());
  recorder->setEnabled(true);
  frame();
  // The start call was held back, not lost: it comes in the first frame where the object is active
  // and the component enabled.
  EXPECT_EQ(trace, (Trace{"start", "update", "afterUpdate", "drawGui"}));
}

TEST_F(FrameLoopTest, RemovedHooksStopRunning) {
  int runs = 0;
  const auto id = FrameLoop::addHook(Phase::Render, [&runs] { ++runs; });
  frame();
  FrameLoop::removeHook(id);
  frame();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace platform::test
