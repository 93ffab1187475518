#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Log;
using platform::LogEntry;
using platform::LogLevel;

TEST(Log, ListenersReceiveLevelMessageAndStackOnlyForErrors) {
  struct Seen {
    LogLevel level;
    std::string message;
    bool hasStack;
  };
  std::vector<Seen> seen;
  auto id = Log::addListener([&](const LogEntry& e) {
    seen.push_back({e.level, std::string(e.message), !e.stackTrace.empty()});
  });
  Log::write(LogLevel::Log, "info");
  Log::write(LogLevel::Error, "bad");
  Log::exception(std::runtime_error("boom"));
  Log::removeListener(id);
  Log::write(LogLevel::Log, "after removal");

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].level, LogLevel::Log);
  EXPECT_FALSE(seen[0].hasStack);
  EXPECT_EQ(seen[1].message, "bad");
  EXPECT_TRUE(seen[1].hasStack);
  EXPECT_EQ(seen[2].level, LogLevel::Exception);
  EXPECT_EQ(seen[2].message, "boom");
}

TEST(Log, SwitchOffSilencesListeners) {
  int calls = 0;
  auto id = Log::addListener([&](const LogEntry&) { ++calls; });
  Log::setEnabled(false);
  Log::write(LogLevel::Error, "hidden");
  Log::setEnabled(true);
  Log::write(LogLevel::Error, "shown");
  Log::removeListener(id);
  EXPECT_EQ(calls, 1);
}

TEST(Log, ManyThreadsWriteWhileListenersChange) {
  std::atomic<int> calls{0};
  auto id = Log::addListener([&](const LogEntry&) { calls.fetch_add(1); });
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([] {
      for (int i = 0; i < 500; ++i) Log::write(LogLevel::Log, "line");
    });
  }
  for (int i = 0; i < 50; ++i) Log::removeListener(Log::addListener([](const LogEntry&) {}));
  for (auto& w : writers) w.join();
  Log::removeListener(id);
  EXPECT_EQ(calls.load(), 2000);
}

}  // namespace
