// The application entry: Ticktime's arithmetic, what creation does (configuration, log line,
// component slots, persistence) and the idle collection's threshold, on an injected wall clock.
#include "launcher/base/AppEntry.h"

#include <gtest/gtest.h>

#include <chrono>

#include "framework/BaseComponent.h"
#include "framework/StateMachineComponent.h"
#include "framework/LogCapture.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ProcedureComponent.h"
#include "launcher/LauncherFixture.h"
#include "platform/core/Application.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"

namespace {

using Game::AppEntry;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::system_clock;
using vexil_test::LauncherTest;

TEST(AppEntryTicktimeTest, CountsUtcMillisecondsSince1970TruncatingTowardZero) {
  const system_clock::time_point epoch{};
  struct Case {
    system_clock::duration offset;
    std::int64_t expected;
  };
  // The microsecond rows separate truncation from the other roundings: 999 µs gives 0, not 1, and
  // -1500 µs gives -1 where rounding down would give -2. In the last row 1704067200 s times 1000
  // plus 250 ms makes 1704067200250.
  const Case cases[] = {
      {microseconds(0), 0},
      {microseconds(500), 0},
      {microseconds(999), 0},
      {milliseconds(1), 1},
      {microseconds(-500), 0},  // toward zero, not toward minus infinity
      {microseconds(-1500), -1},
      {std::chrono::seconds(1704067200) + milliseconds(250), 1704067200250},  // 2024-01-01 00:00:00.25 UTC
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppEntry::TicktimeOf(epoch + c.offset), c.expected) << c.offset.count();
  }
  const auto now = AppEntry::Ticktime();
  const auto reference = std::chrono::duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // No test clock is set in this test, so both values come from the real one. The second of
  // tolerance covers the time between the two reads.
  EXPECT_LE(std::abs(reference - now), 1000);
}

// The time that wallNow hands to AppEntry. It stands still until a test adds to it, so the
// thresholds can be hit to the exact millisecond.
system_clock::time_point g_wallNow;
system_clock::time_point wallNow() { return g_wallNow; }

class AppEntryTest : public LauncherTest {
 protected:
  void SetUp() override {
    // The base has to run first, because it creates the folders the next two calls write into. Its
    // TearDown also takes the wall clock out again.
    LauncherTest::SetUp();
    writeAsset("PackageInfo.json", R"({"PackageID": 1000, "WebServer": "http://127.0.0.1:1"})");
    writeRootTemplate();
    g_wallNow = system_clock::time_point{} + milliseconds(1'700'000'000'000);
    AppEntry::SetWallClock(&wallNow);
  }
  // Loads the template that writeRootTemplate stored as Vexil.json and returns the AppEntry on the
  // object made from it. The result is null if the template, the object or the component is
  // missing, so callers assert on it first.
  AppEntry* instantiateRoot() {
    auto* made = platform::Resources::load<platform::ObjectTemplate>("Vexil");
    if (made == nullptr) return nullptr;
    platform::SceneObject* root = made->instantiate();
    return root ? root->getComponent<AppEntry>() : nullptr;
  }
  // A running total for the process, so tests compare it with an earlier reading and never with a
  // fixed number.
  static std::size_t collections() { return platform::Application::collectGarbageCount(); }
};

TEST_F(AppEntryTest, CreationLoadsTheFileLogsItFillsTheSlotsAndPersists) {
  // The stored copy carries a different ID than the file (2 against 1000), so the PackageID read
  // later tells which source was used.
  platform::Preferences::setString(Game::Package::PackageInfo::kPackageInfoJsonKey, R"({"PackageID": 2})");
  // Capture starts before the root is created, since the configuration is logged during creation.
  vexil_test::LogCapture log;
  AppEntry* entry = instantiateRoot();
  ASSERT_NE(entry, nullptr);

  ASSERT_NE(AppEntry::PkgConfig(), nullptr);
  EXPECT_EQ(AppEntry::PkgConfig()->PackageID, 1000);  // the file, never the stored copy
  EXPECT_EQ(log.count("已加载包配置:\n" + AppEntry::PkgConfig()->ToString()), 1);

  platform::SceneObject* root = entry->sceneObject();
  EXPECT_EQ(AppEntry::Base(), root->getComponent<Vexil::BaseComponent>());
  EXPECT_EQ(AppEntry::Fsm(), root->getComponent<Vexil::StateMachineComponent>());
  EXPECT_EQ(AppEntry::Procedure(), root->getComponent<Vexil::ProcedureComponent>());
  EXPECT_EQ(AppEntry::OjbectPool(), root->getComponent<Vexil::ObjectPoolComponent>());
  // The comparisons above would also hold with null on both sides; this one rules that out for
  // Base.
  EXPECT_NE(AppEntry::Base(), nullptr);
  EXPECT_TRUE(root->isPersistent());
  EXPECT_EQ(entry->GCTime(), 0);
  EXPECT_EQ(entry->IdleTime(), 0);
}

TEST_F(AppEntryTest, SlotsStayEmptyWhenTheFrameworkComponentsAreNotThere) {
  // This template has AppEntry alone, so there is nothing on the object for the slots to pick up.
  auto alone = platform::ObjectTemplate::fromJson("Alone", R"({"name": "Alone", "components": [{"type": "Game.AppEntry"}]})");
  alone->instantiate();
  EXPECT_EQ(AppEntry::Base(), nullptr);
  EXPECT_EQ(AppEntry::Procedure(), nullptr);
  EXPECT_EQ(AppEntry::Fsm(), nullptr);
  EXPECT_EQ(AppEntry::OjbectPool(), nullptr);
}

TEST_F(AppEntryTest, IdleCollectionRunsFirstAtOnceThenOnlyAfterMoreThanTwoMinutes) {
  AppEntry* entry = instantiateRoot();
  ASSERT_NE(entry, nullptr);
  vexil_test::LogCapture log;
  const auto before = collections();
  const auto unloadsBefore = platform::Application::unloadUnusedAssetsCount();
  const std::int64_t start = AppEntry::Ticktime();

  // Both marks are 0 and the clock stands at 1,700,000,000,000 ms, so the idle time looks far
  // longer than two minutes and the very first frame collects.
  frame();  // both marks start at 0
  EXPECT_EQ(collections(), before + 1);
  EXPECT_EQ(platform::Application::unloadUnusedAssetsCount(), unloadsBefore + 1);
  EXPECT_EQ(log.count("待机超过2分钟，手动调用GC"), 1);
  EXPECT_EQ(entry->IdleTime(), start);
  EXPECT_EQ(entry->GCTime(), start);

  struct Step {
    std::int64_t advanceMs;
    bool collects;
  };
  // The limit must be exceeded, not just reached. After 0 and 120,000 ms nothing happens, one more
  // makes 120,001 and collects, which restarts the count; then 60,000 and 120,000 are again too
  // short and 120,001 collects.
  const Step steps[] = {{0, false}, {120'000, false}, {1, true}, {60'000, false}, {60'000, false}, {1, true}};
  for (const auto& step : steps) {
    g_wallNow += milliseconds(step.advanceMs);
    const auto count = collections();
    // The frame moves the loop's manual clock by a quarter second, but the threshold is measured
    // on the wall clock, so only advanceMs counts.
    frame();
    EXPECT_EQ(collections(), count + (step.collects ? 1 : 0)) << step.advanceMs;
  }
  // The last step collected, so the idle mark equals the current time.
  EXPECT_EQ(entry->IdleTime(), AppEntry::Ticktime());
}

TEST_F(AppEntryTest, WritingIdleTimePostponesTheNextCollection) {
  AppEntry* entry = instantiateRoot();
  ASSERT_NE(entry, nullptr);
  frame();  // the first collection
  const auto count = collections();

  g_wallNow += milliseconds(100'000);
  // Only the idle mark is moved; the collection mark stays where the first frame put it.
  entry->IdleTime(AppEntry::Ticktime());
  g_wallNow += milliseconds(120'000);  // 220 s after the collection, 120 s after the write
  frame();
  // The last collection is 220,000 ms old, well past the limit, yet nothing runs because the idle
  // mark is exactly 120,000 ms old. Time since the last collection is therefore not enough by
  // itself.
  EXPECT_EQ(collections(), count);
  g_wallNow += milliseconds(1);
  frame();
  EXPECT_EQ(collections(), count + 1);
}

}  // namespace
