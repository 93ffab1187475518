// The overlay as a tester sees and drives it: the small window and its colours, the panel's
// toolbar, the Log page's filters, clear, selection, stack panel, copy and scroll buttons, the
// information pages, and PNG frames of each for a person to look at.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "diagnostics/DebuggerTestSupport.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/Profiler.h"
#include "platform/gui/SystemInfo.h"
#include "support/TestFrames.h"

namespace debugger_test {
namespace {

using platform::GuiElement;
using platform::GuiSystem;
using platform::LogLevel;

// The position of a name is its page index: clicking "Memory" must set windowTypeIndex to 1,
// "Environment" to 4. The strings also find the toolbar buttons, so order and spelling must both
// match the overlay.
const char* const kPageNames[] = {"Log", "Memory", "Screen", "System", "Environment"};

// Checks just that the PNG could be written; its pixels are not compared with anything. Call it
// after the frame to be kept has been drawn.
void saveFrame(const char* name) {
  EXPECT_TRUE(GuiSystem::writePng(vexil::test::testFramePath("diagnostics", name).string()));
}

// A local time of today at hh:mm:ss.
std::chrono::system_clock::time_point todayAt(int hour, int minute, int second) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value makes mktime work out daylight saving for the new time. The flag copied from
  // now could be wrong on a day when the clocks change, and the row would then show another hour.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The rate comes in as text, so the tests pin its printed form too: "30.0" needs its one decimal,
// and a button showing "30" would not match.
std::string fpsButton(const char* colour, const char* rate) {
  return std::string("<color=") + colour + "><size=23>FPS:" + rate + "</size></color>";
}

TEST_F(DebuggerTest, TheSmallWindowShowsTheRateInRedOrGreenAndOpensThePanel) {
  ProfileInfoDebugger& o = overlay();
  frames(3);
  // The first window ended at once with one frame counted: 1.0, red.
  ASSERT_NE(drawn(fpsButton("#FF0000", "1.0")), nullptr);
  saveFrame("small-window");

  // Written straight into the overlay in place of a measured rate, to test both sides of the
  // limit: 30.0 is already green, 29.9 still red.
  Access::FPS(o) = 30.0f;
  frame();
  EXPECT_NE(drawn(fpsButton("#00FF00", "30.0")), nullptr);
  Access::FPS(o) = 29.9f;
  frame();
  EXPECT_NE(drawn(fpsButton("#FF0000", "29.9")), nullptr);
  Access::FPS(o) = 60.0f;
  // 60 is well above the limit of 30, so the red can come from the captured line alone. An Assert
  // counts as an error here.
  Access::capture(o, "broken", "", LogLevel::Assert);
  frame();
  EXPECT_NE(drawn(fpsButton("#FF0000", "60.0")), nullptr);  // an error turns it red at any rate

  // Dragged by its title strip; the place survives the panel.
  const platform::UiRect window = drawn("<color=yellow>Statistics</color>")->rect;
  platform::GuiInput::setPointer({window.x + 4, window.y + 4});
  // The press gets a frame at the old place before the pointer moves, which gives the drag its
  // starting point. The pointer then goes 100 right and 200 down, so the final (150, 220) means
  // the window began at (50, 20).
  platform::GuiInput::setPressed(true);
  frame();
  platform::GuiInput::setPointer({window.x + 104, window.y + 204});
  frame();
  platform::GuiInput::setPressed(false);
  frame();
  EXPECT_FLOAT_EQ(Access::windowRect(o).x, 150);
  EXPECT_FLOAT_EQ(Access::windowRect(o).y, 220);

  click(fpsButton("#FF0000", "60.0"));
  EXPECT_TRUE(Access::showDebugger(o));
  EXPECT_NE(drawn("Debugger"), nullptr);
  click("<size=30>隐藏窗口</size>");
  EXPECT_FALSE(Access::showDebugger(o));
  EXPECT_FLOAT_EQ(drawn("<color=yellow>Statistics</color>")->rect.x, 150);
}

TEST_F(DebuggerTest, ThePanelToolbarKeepsItsWholeNumberMinimumsAndSwitchesPages) {
  ProfileInfoDebugger& o = overlay();
  Access::showDebugger(o) = true;
  frames(3);
  // 1085 x 2345: minimum width 1085 / 10 = 108, minimum height 2345 / 18 = 130.
  float total = 0;
  for (const char* page : kPageNames) {
    const platform::GuiRecord* button = drawn(page);
    ASSERT_NE(button, nullptr) << page;
    EXPECT_FLOAT_EQ(button->rect.height, 130) << page;
    total += button->rect.width;
  }
  // The minimum width belongs to the toolbar as a whole, so the button widths are summed before
  // the comparison. Labels may need more room, hence "at least", while the height is exact.
  EXPECT_GE(total, 108);
  EXPECT_TRUE(drawn("Log")->on);

  // Page 0 is already open, as the check above shows, so the clicks begin at 1. The bound 5 is the
  // length of kPageNames and has to change with it.
  for (int page = 1; page < 5; ++page) {
    click(kPageNames[page]);
    EXPECT_EQ(Access::windowTypeIndex(o), page);
    frames(2);
    saveFrame((std::string("panel-") + kPageNames[page]).c_str());
  }
  // A page index outside 0..4 draws no page.
  Access::windowTypeIndex(o) = 7;
  frames(2);
  // One text from the Log page and one from the System page stand for the page bodies. The title
  // must still be there: a bad index empties the panel but does not close it.
  EXPECT_EQ(drawn("清理日志"), nullptr);
  EXPECT_EQ(drawn("操作系统：" + platform::SystemInfo::operatingSystem()), nullptr);
  EXPECT_NE(drawn("Debugger"), nullptr);
}

TEST_F(DebuggerTest, FiltersHideTheirClassWhileTheCountersKeepCounting) {
  ProfileInfoDebugger& o = overlay();
  Access::showDebugger(o) = true;
  Access::capture(o, "an info line", "", LogLevel::Log);
  Access::capture(o, "a warning line", "", LogLevel::Warning);
  Access::capture(o, "an error line", "", LogLevel::Error);
  Access::capture(o, "an assert line", "", LogLevel::Assert);
  Access::capture(o, "an exception line", "", LogLevel::Exception);
  frames(3);
  saveFrame("panel-Log");
  // A row's text starts with its capture time, as in "[09:05:07] M", so the match is on the end.
  // It reads the last drawn frame; the checks after a click rely on click() having drawn one.
  auto rowShown = [&](const char* condition) {
    for (const auto& record : GuiSystem::lastFrame()) {
      if (record.element == GuiElement::Button && record.text.ends_with(condition)) return true;
    }
    return false;
  };
  EXPECT_TRUE(rowShown("an info line"));
  EXPECT_TRUE(rowShown("an exception line"));

  click("error [3]");  // Error, Assert and Exception together
  EXPECT_FALSE(Access::showError(o));
  EXPECT_FALSE(rowShown("an error line"));
  EXPECT_FALSE(rowShown("an assert line"));
  EXPECT_FALSE(rowShown("an exception line"));
  EXPECT_TRUE(rowShown("a warning line"));

  click("info [1]");
  click("warning [1]");
  EXPECT_FALSE(rowShown("an info line"));
  EXPECT_FALSE(rowShown("a warning line"));
  EXPECT_NE(drawn("info [1]"), nullptr);  // the counters still show every class
  EXPECT_NE(drawn("warning [1]"), nullptr);
  EXPECT_NE(drawn("error [3]"), nullptr);
}

TEST_F(DebuggerTest, ClearingEmptiesTheListButNumberingGoesOn) {
  ProfileInfoDebugger& o = overlay();
  Access::showDebugger(o) = true;
  // Odd numbers are info and even ones errors, 500 of each. 1000 lines fill the list to its
  // default limit without pushing any out.
  for (int i = 1; i <= 1000; ++i) Access::capture(o, "line " + std::to_string(i), "", i % 2 ? LogLevel::Log : LogLevel::Error);
  frames(3);
  ASSERT_EQ(Access::logCache(o).size(), 1000u);
  click("error [500]");
  click("error [500]");  // off and on again: the filters survive, the list does not care
  EXPECT_TRUE(Access::showError(o));

  click("清理日志");
  EXPECT_TRUE(Access::logCache(o).empty());
  EXPECT_EQ(Access::infoCounter(o), 0);
  EXPECT_EQ(Access::errorCounter(o), 0);
  EXPECT_FALSE(Access::hasError(o));
  EXPECT_EQ(Access::curLog(o), nullptr);
  // The running number is kept apart from the class counters: it stays at 1000, which is why the
  // next line gets uid 1001 and not 1.
  EXPECT_EQ(Access::logCounter(o), 1000);
  EXPECT_NE(drawn("info [0]"), nullptr);

  Access::capture(o, "after the clear", "", LogLevel::Log);
  EXPECT_EQ(Access::logCache(o).back()->uid, 1001);
  Access::FPS(o) = 45;  // no measuring window ends in the frames that follow
  click("<size=30>隐藏窗口</size>");
  EXPECT_NE(drawn(fpsButton("#00FF00", "45.0")), nullptr);  // green again once hasError is reset
}

TEST_F(DebuggerTest, ARowClickedShowsItsStackWhichCopiesToTheClipboard) {
  ProfileInfoDebugger& o = overlay();
  Access::showDebugger(o) = true;
  Access::capture(o, "M", "S", LogLevel::Warning);
  Access::capture(o, "other", "other stack", LogLevel::Log);
  // The row label and the copied text both begin with the time, so a fixed one is put in before
  // the rows are drawn. 9, 5, 7 also tests the zero padding.
  Access::logCache(o).front()->logTime = todayAt(9, 5, 7);
  frames(3);
  EXPECT_EQ(drawn("<size=24>复制堆栈信息</size>"), nullptr);  // no selection, no stack panel

  click("[09:05:07] M");
  ASSERT_NE(Access::curLog(o), nullptr);
  EXPECT_EQ(Access::curLog(o)->uid, 1);
  ASSERT_NE(drawn("<size=24>复制堆栈信息</size>"), nullptr);
  EXPECT_NE(GuiSystem::find("S", GuiElement::Label), nullptr);
  saveFrame("panel-Log-selected");

  click("[09:05:07] M");  // the highlighted row: nothing happens
  EXPECT_EQ(Access::curLog(o)->uid, 1);

  click("<size=24>复制堆栈信息</size>");
  EXPECT_EQ(platform::Clipboard::text(), "[09:05:07] M\nS");

  // The list drops the selected line: the panel still shows it, no row is highlighted.
  o.MaxRows = 1;
  Access::capture(o, "pushes out the first", "", LogLevel::Log);
  frames(2);
  ASSERT_EQ(Access::logCache(o).size(), 2u);  // one line in, one out
  EXPECT_EQ(Access::logCache(o).front()->condition, "other");
  ASSERT_NE(Access::curLog(o), nullptr);
  // The list no longer holds this line, so reading it here requires the selection to keep the line
  // alive on its own.
  EXPECT_EQ(Access::curLog(o)->condition, "M");
  EXPECT_NE(GuiSystem::find("S", GuiElement::Label), nullptr);
}

TEST_F(DebuggerTest, HeldScrollButtonsStepTwoPercentOfTheScreenEachTime) {
  platform::Screen::setResolution(1000, 2000);
  ProfileInfoDebugger& o = overlay();
  Access::showDebugger(o) = true;
  for (int i = 0; i < 1000; ++i) Access::capture(o, "line " + std::to_string(i), "", LogLevel::Log);
  Access::logScrollPos(o) = {0, 2000};
  frames(3);
  const platform::GuiRecord* up = drawn("<size=24>Up</size>");
  ASSERT_NE(up, nullptr);
  platform::GuiInput::setPointer(centre(up->rect));
  platform::GuiInput::setPressed(true);
  frames(3);
  // Three held frames make three steps, 2000 to 1880; the frame after the release must add none.
  EXPECT_FLOAT_EQ(Access::logScrollPos(o).y, 2000 - 3 * 40);  // 2 % of 2000 pixels each frame
  platform::GuiInput::setPressed(false);
  frame();
  EXPECT_FLOAT_EQ(Access::logScrollPos(o).y, 2000 - 3 * 40);

  const platform::GuiRecord* right = drawn("<size=24>Right</size>");
  ASSERT_NE(right, nullptr);
  platform::GuiInput::setPointer(centre(right->rect));
  platform::GuiInput::setPressed(true);
  frame();
  EXPECT_FLOAT_EQ(Access::logScrollPos(o).x, 20);  // 2 % of 1000 pixels
  platform::GuiInput::setPressed(false);
  frame();
}

TEST_F(DebuggerTest, InformationPagesShowTheirRows) {
  ProfileInfoDebugger& o = overlay();
  Access::showDebugger(o) = true;
  // Fixed readings replace the real ones. Sizes are cut down to whole MB, not rounded: 1048575,
  // one byte short of 1 MB, shows as 0 where rounding would give 1.
  platform::Profiler::setMemorySource([] {
    platform::MemoryReading reading;
    reading.totalReserved = 1572863;  // 1.5 MB less a byte
    reading.totalAllocated = 3u * 1048576u;
    reading.totalUnusedReserved = 1048575;
    reading.tempAllocatorSize = 4u << 20;
    return reading;
  });
  Access::windowTypeIndex(o) = 1;
  frames(3);
  EXPECT_NE(drawn("总的分配内存: 1MB"), nullptr);
  EXPECT_NE(drawn("空闲中内存: 0MB"), nullptr);
  // Device memory differs between machines, so the expected text takes it from SystemInfo.
  const std::string device = std::to_string(platform::SystemInfo::systemMemorySizeMB());
  EXPECT_NE(drawn("已占用内存: 3MB  /  " + device + "MB"), nullptr);
  EXPECT_NE(drawn("临时分配器的内存: 4MB (临时分配的基于堆栈的运行时分配器的大小)"), nullptr);

  Access::windowTypeIndex(o) = 2;
  Access::FPS(o) = 30;
  Access::capture(o, "an error", "", LogLevel::Error);
  frames(2);
  EXPECT_NE(drawn("<color=#00FF00>FPS：30.0</color>"), nullptr);  // hasError plays no part here
  EXPECT_NE(drawn("DPI: 96"), nullptr);
  EXPECT_NE(drawn("分辨率: 1085 x 2345 @ 60Hz"), nullptr);
  EXPECT_NE(drawn("显示区域大小: 1085x2345"), nullptr);
  EXPECT_NE(drawn("超时熄屏: -1"), nullptr);

  Access::windowTypeIndex(o) = 3;
  frames(2);
  EXPECT_NE(drawn("显卡类型：OpenGLES3"), nullptr);
  EXPECT_NE(drawn("设备类型：Desktop"), nullptr);
  EXPECT_NE(drawn("是否支持内置阴影: True"), nullptr);

  Access::windowTypeIndex(o) = 4;
  frames(2);
  // Rows are matched as text, so number formats count: three decimals for each colour channel, but
  // 0.01 for the fog density. The colons differ between rows as well, some ASCII and some
  // full-width.
  EXPECT_NE(drawn("Ambient Light(环境光颜色): RGBA(0.200, 0.200, 0.200, 1.000)"), nullptr);
  EXPECT_NE(drawn("是否开启了雾效:False"), nullptr);
  EXPECT_NE(drawn("Fog Density(雾密度): 0.01"), nullptr);
  EXPECT_NE(drawn("Skybox Material(天空盒子): None"), nullptr);
  EXPECT_NE(drawn("项目名称：Vexil Launcher"), nullptr);
}

}  // namespace
}  // namespace debugger_test
