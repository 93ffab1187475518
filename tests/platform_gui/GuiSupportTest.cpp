// What stands beside the GUI: rich-text markup, the engine log's capture handed to the frame
// thread, the memory counters and the system queries.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/Clipboard.h"
#include "platform/gui/LogCapture.h"
#include "platform/gui/Profiler.h"
#include "platform/gui/RichText.h"
#include "platform/gui/SystemInfo.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Each case pairs a markup text with the runs it must give, starting from white, size 16, not
// bold. Tags that are unknown, carry an unknown value or close nothing stay in the text as
// written, while an opened tag with no closing one applies up to the end.
TEST(RichText, TagsChangeColourSizeAndWeightAndOddTagsStayText) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;  // "text|size|bold|rrggbb" per run, "/" after a line break
  };
  auto describe = [](const std::vector<RichRun>& runs) {
    std::vector<std::string> out;
    for (const RichRun& run : runs) {
      char colour[8];
      // Adding 0.5 before the cast rounds to the nearest byte instead of cutting down. Six hex
      // digits and the terminator need 7 of the 8 bytes. Alpha is left out, so the case with
      // #00FF0080 reads 00ff00.
      std::snprintf(colour, sizeof colour, "%02x%02x%02x", static_cast<unsigned>(run.color.r * 255 + 0.5f),
                    static_cast<unsigned>(run.color.g * 255 + 0.5f), static_cast<unsigned>(run.color.b * 255 + 0.5f));
      out.push_back(std::string(run.text) + "|" + std::to_string(run.size) + "|" + (run.bold ? "b" : "") + "|" +
                    colour + (run.lineBreak ? "/" : ""));
    }
    return out;
  };
  const std::vector<Case> cases = {
      {"<color=yellow>Statistics</color>", {"Statistics|16||ffff00"}},
      {"<color=#FF0000><size=23>FPS:1.0</size></color>", {"FPS:1.0|23||ff0000"}},
      {"a<b>b</b>c", {"a|16||ffffff", "b|16|b|ffffff", "c|16||ffffff"}},
      {"<size=30>关闭窗口</size>", {"关闭窗口|30||ffffff"}},
      {"x<color=#00FF0080>y</color>", {"x|16||ffffff", "y|16||00ff00"}},
      {"<bogus>t</bogus>", {"<bogus>t</bogus>|16||ffffff"}},
      {"<color=nothing>t", {"<color=nothing>t|16||ffffff"}},
      {"<b>unclosed", {"unclosed|16|b|ffffff"}},
      {"a</b>", {"a</b>|16||ffffff"}},
      {"1\n2", {"1|16||ffffff/", "2|16||ffffff"}},
      {"<size=24>Up</size>", {"Up|24||ffffff"}},
  };
  std::vector<RichRun> runs;
  for (const Case& c : cases) {
    // The same vector serves all cases, so the parser has to replace the runs of the case before.
    parseRichText(c.text, true, Color::white(), 16, false, runs);
    EXPECT_EQ(describe(runs), c.runs) << c.text;
  }
  // With markup switched off the tags are ordinary characters and come back as one run.
  parseRichText("<b>plain</b>", false, Color::white(), 16, false, runs);
  EXPECT_EQ(describe(runs), std::vector<std::string>{"<b>plain</b>|16||ffffff"});
  EXPECT_EQ(plainText("[09:05:07] <color=red>M</color>"), "[09:05:07] M");
}

// The callback must run only inside deliver(), which returns how many lines it handed over. The
// line logged from within the callback is therefore missing from the first count, 3, and makes up
// the second, 1.
TEST(LogCapture, HandsLinesFromAnyThreadToTheFrameThreadInOrder) {
  std::vector<LogCapture::Line> delivered;
  LogCapture capture([&](LogCapture::Line&& line) {
    // A line logged while delivering waits for the next delivery.
    if (line.message == "first") Log::write(LogLevel::Log, "from the callback");
    // Moving the line empties its message, so the comparison above has to come first.
    delivered.push_back(std::move(line));
  });
  std::thread worker([] {
    Log::write(LogLevel::Log, "first");
    Log::write(LogLevel::Warning, "second");
    Log::write(LogLevel::Error, "third");
  });
  // Joining first makes sure all three lines are queued before the counts are checked.
  worker.join();
  EXPECT_TRUE(delivered.empty());  // nothing before the frame thread asks
  EXPECT_EQ(capture.deliver(), 3u);
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(delivered[0].message, "first");
  EXPECT_EQ(delivered[1].level, LogLevel::Warning);
  EXPECT_EQ(delivered[2].level, LogLevel::Error);
  EXPECT_TRUE(delivered[0].stackTrace.empty());
  EXPECT_FALSE(delivered[2].stackTrace.empty());  // the log attaches one to error lines
  EXPECT_LE(delivered[0].time, delivered[2].time);
  EXPECT_EQ(capture.deliver(), 1u);
  EXPECT_EQ(delivered.back().message, "from the callback");
}

// With a limit of 3, five logged lines leave 3 pending and 2 counted as dropped. The counter lives
// outside the inner block because it is read after the capture is gone.
TEST(LogCapture, KeepsABoundedQueueAndStopsAtDestruction) {
  int delivered = 0;
  {
    LogCapture capture([&](LogCapture::Line&&) { ++delivered; }, 3);
    for (int i = 0; i < 5; ++i) Log::write(LogLevel::Log, "line " + std::to_string(i));
    EXPECT_EQ(capture.pendingCount(), 3u);
    EXPECT_EQ(capture.droppedCount(), 2u);
    capture.deliver();
  }
  Log::write(LogLevel::Log, "after");  // no listener left behind
  EXPECT_EQ(delivered, 3);
}

TEST(SystemQueries, AnswerFromTheMachineAndTheDefinedDesktopValues) {
  EXPECT_NE(SystemInfo::operatingSystem().find("Linux"), std::string::npos);
  EXPECT_GT(SystemInfo::systemMemorySizeMB(), 0);
  EXPECT_GE(SystemInfo::processorCount(), 1);
  EXPECT_FALSE(SystemInfo::processorType().empty());
  EXPECT_EQ(toString(SystemInfo::deviceType()), "Desktop");
  const std::string id = SystemInfo::deviceUniqueIdentifier();
  EXPECT_EQ(id, SystemInfo::deviceUniqueIdentifier());  // stable
  // Where no identifier can be had the query answers "n/a", and the checks on its form are
  // skipped.
  if (id != "n/a") {
    EXPECT_EQ(id.size(), 40u);
    std::ifstream file("/etc/machine-id");
    std::string machine;
    file >> machine;
    // Finding even the first 8 characters of the machine's id in the result would mean that it
    // leaks through.
    EXPECT_EQ(id.find(machine.substr(0, 8)), std::string::npos);  // a keyed hash, not the id itself
  }
  Clipboard::setText("copied\ntext");
  EXPECT_EQ(Clipboard::text(), "copied\ntext");
  // Both figures come from one reading, so allocations made between two calls cannot upset the
  // comparison.
  const MemoryReading memory = Profiler::memory();
  EXPECT_GT(memory.totalReserved, 0u);
  EXPECT_LE(memory.totalAllocated, memory.totalReserved);
}

}  // namespace
}  // namespace platform
