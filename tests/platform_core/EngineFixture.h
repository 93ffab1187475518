// Shared set-up for the platform core tests: a manual clock driving a fresh frame loop, app
// folders in a real temporary folder, a capture of log entries, and an engine reset after
// each case.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/io/AppFolders.h"
#include "platform/log/Log.h"

namespace platform::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexil-core-XXXXXX").string();
    // mkdtemp replaces the X characters inside the buffer, so afterwards pattern holds the real
    // folder name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct LogCapture {
  LogCapture() {
    // The listener holds this, so the capture must stay at one address until its destructor
    // removes the listener. The lock covers entries logged from other threads, and the text is
    // copied so that it can be searched later.
    id = Log::addListener([this](const LogEntry& e) {
      std::lock_guard lock(mutex);
      entries.push_back({e.level, std::string(e.message)});
    });
  }
  ~LogCapture() { Log::removeListener(id); }
  bool contains(LogLevel level, const std::string& text) {
    std::lock_guard lock(mutex);
    for (const auto& [l, m] : entries) {
      if (l == level && m.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::size_t count(LogLevel level) {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    for (const auto& entry : entries) n += entry.first == level;
    return n;
  }
  Log::ListenerId id;
  std::mutex mutex;
  std::vector<std::pair<LogLevel, std::string>> entries;
};

// Member order matters: clock is built before loop, which takes it. The destructor body resets the
// engine while the loop, the log capture and the folder still exist.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : clock(std::make_shared<ManualClock>()), loop(clock) {
    AppFolders::configure(folder.path() / "persistent", folder.path() / "package", folder.path() / "resources");
    std::filesystem::create_directories(folder.path() / "persistent");
    std::filesystem::create_directories(folder.path() / "package");
    std::filesystem::create_directories(folder.path() / "resources");
  }
  ~EngineTest() override { Engine::reset(); }

  // One frame after `seconds` of real time.
  void frame(double seconds = 1.0 / 60) {
    // The clock has to move before the step, so that the step sees the new time as this frame's
    // delta.
    clock->advance(seconds);
    loop.step();
  }
  void frames(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(seconds);
  }

  TempFolder folder;
  LogCapture log;
  std::shared_ptr<ManualClock> clock;
  FrameLoop loop;
};

}  // namespace platform::test
