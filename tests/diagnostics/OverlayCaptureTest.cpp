// The overlay's state: Ins, the capture of log lines from any thread with the class counters
// and MaxRows, the frame-rate windows, and the engine log forced on while it is on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/ProfileInfoDebugger.h"
#include "framework/CDebug.h"
#include "platform/core/SceneObject.h"
#include "diagnostics/DebuggerTestSupport.h"

namespace debugger_test {
namespace {

using platform::LogLevel;

TEST_F(DebuggerTest, InsMakesOnePersistentOverlayUntilItIsClosed) {
  ProfileInfoDebugger* first = ProfileInfoDebugger::Ins();
  EXPECT_EQ(ProfileInfoDebugger::Ins(), first);
  platform::SceneObject* object = platform::SceneObject::find("ProfileInfoDebugger");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->isPersistent());
  EXPECT_FALSE(first->IsDebugger);  // Ins never switches it on

  // The close button clears the instance; the old overlay stays and the next Ins is new.
  first->IsDebugger = true;
  Access::showDebugger(*first) = true;
  Access::capture(*first, "kept", "", LogLevel::Log);
  frames(2);
  ASSERT_NE(drawn("<size=30>关闭窗口</size>"), nullptr);
  click("<size=30>关闭窗口</size>");
  EXPECT_FALSE(first->IsDebugger);
  EXPECT_FALSE(first->isDestroyed());
  ProfileInfoDebugger* second = ProfileInfoDebugger::Ins();
  EXPECT_NE(second, first);
  EXPECT_TRUE(Access::logCache(*second).empty());
  EXPECT_EQ(Access::logCache(*first).size(), 1u);

  // An instance whose object was destroyed is replaced.
  platform::Object::destroy(second->sceneObject());
  EXPECT_NE(ProfileInfoDebugger::Ins(), second);
}

TEST_F(DebuggerTest, EachLogTypeCountsInItsClass) {
  struct Case {
    LogLevel type;
    int info, warning, error;
    bool hasError;
  };
  const std::vector<Case> cases = {
      {LogLevel::Log, 1, 0, 0, false},     {LogLevel::Warning, 0, 1, 0, false}, {LogLevel::Error, 0, 0, 1, true},
      {LogLevel::Assert, 0, 0, 1, true},   {LogLevel::Exception, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    platform::Engine::reset();
    ProfileInfoDebugger& o = overlay();
    Access::capture(o, "line", "stack", c.type);
    EXPECT_EQ(Access::infoCounter(o), c.info) << platform::toString(c.type);
    EXPECT_EQ(Access::warningCounter(o), c.warning) << platform::toString(c.type);
    EXPECT_EQ(Access::errorCounter(o), c.error) << platform::toString(c.type);
    EXPECT_EQ(Access::hasError(o), c.hasError) << platform::toString(c.type);
    ASSERT_EQ(Access::logCache(o).size(), 1u);
    EXPECT_EQ(Access::logCache(o).front()->uid, 1);
    EXPECT_EQ(Access::logCache(o).front()->logType, c.type);
  }
}

TEST_F(DebuggerTest, TheLineAfterMaxRowsPushesOutTheOldestAndNumbersGoOn) {
  ProfileInfoDebugger& o = overlay();
  Access::capture(o, "first", "", LogLevel::Warning);
  for (int i = 2; i <= 1000; ++i) Access::capture(o, "line " + std::to_string(i), "", LogLevel::Log);
  EXPECT_EQ(Access::logCache(o).size(), 1000u);
  EXPECT_EQ(Access::warningCounter(o), 1);

  Access::capture(o, "line 1001", "", LogLevel::Log);
  EXPECT_EQ(Access::logCache(o).size(), 1000u);
  EXPECT_EQ(Access::logCache(o).front()->condition, "line 2");
  EXPECT_EQ(Access::logCache(o).back()->uid, 1001);
  EXPECT_EQ(Access::warningCounter(o), 0);  // the dropped line's class
  EXPECT_EQ(Access::infoCounter(o), 1000);
  Access::capture(o, "line 1002", "", LogLevel::Log);
  EXPECT_EQ(Access::logCache(o).back()->uid, 1002);

  // A lower MaxRows does not shrink the list: one line in, one line out.
  o.MaxRows = 10;
  Access::capture(o, "after lowering", "", LogLevel::Log);
  EXPECT_EQ(Access::logCache(o).size(), 1000u);
  EXPECT_EQ(Access::logCounter(o), 1003);
}

TEST_F(DebuggerTest, LinesFromWorkerThreadsReachTheListOnTheFrameThreadWhileOn) {
  ProfileInfoDebugger& o = overlay();
  frame();  // the capture attaches once the overlay runs
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([t] {
      for (int i = 0; i < 50; ++i) CDebug::Log("worker " + std::to_string(t) + " line " + std::to_string(i));
      CDebug::LogError("worker " + std::to_string(t) + " failed");
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_TRUE(Access::logCache(o).empty());  // handed over, not yet taken
  frame();
  ASSERT_EQ(Access::logCache(o).size(), 204u);
  std::set<int> uids;
  for (const auto& line : Access::logCache(o)) uids.insert(line->uid);
  EXPECT_EQ(uids.size(), 204u);
  EXPECT_EQ(*uids.begin(), 1);
  EXPECT_EQ(*uids.rbegin(), 204);
  EXPECT_EQ(Access::errorCounter(o), 4);
  EXPECT_EQ(Access::infoCounter(o), 200);
  EXPECT_TRUE(Access::hasError(o));
  EXPECT_FALSE(Access::logCache(o).back()->stackTrace.empty());

  // Off: nothing is captured.
  o.IsDebugger = false;
  frame();
  CDebug::Log("while off");
  frame();
  EXPECT_EQ(Access::logCache(o).size(), 204u);
}

TEST_F(DebuggerTest, FrameRateCountsFramesPerNominalWindow) {
  ProfileInfoDebugger& o = overlay();
  frame();  // two seconds after the start: the first window (from 0) ends at once
  EXPECT_FLOAT_EQ(Access::FPS(o), 1.0f);
  // 45 frames in a window that ends after 1.5 s: still 45 per window of one second.
  for (int i = 0; i < 44; ++i) frame(1.0 / 60);
  frame(1.5 - 44.0 / 60);
  EXPECT_FLOAT_EQ(Access::FPS(o), 45.0f);

  // Off: the counter does not move and no window ends.
  o.IsDebugger = false;
  const float counted = Access::fpsCounter(o);
  for (int i = 0; i < 10; ++i) frame(0.5);
  EXPECT_EQ(Access::fpsCounter(o), counted);
  EXPECT_FLOAT_EQ(Access::FPS(o), 45.0f);
}

TEST_F(DebuggerTest, OffItDrawsNothingAndLeavesTheEngineLogAlone) {
  ProfileInfoDebugger& o = overlay();
  frames(2);
  EXPECT_FALSE(platform::GuiSystem::lastFrame().empty());
  o.IsDebugger = false;
  platform::Log::setEnabled(false);
  frames(2);
  EXPECT_FALSE(platform::Log::enabled());
  EXPECT_TRUE(platform::GuiSystem::lastFrame().empty());
  o.IsDebugger = true;
  frame();
  EXPECT_TRUE(platform::Log::enabled());
}

}  // namespace
}  // namespace debugger_test
