// The launch and version-check procedures run in process: a fresh engine per case with every
// system type registered, a real app package in a temporary folder (the sample package's
// resources, its PackageInfo.json with the web server of the case, an Orvik channel type), the
// update screen and start-up music from the sample templates, the root object "Vexil" with the
// start-up procedures, a frame loop stepped by a manual clock, and every log line recorded.
// The web server is a real devserver on 127.0.0.1 (devtest::DevServer).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/log/Log.h"
#include "platform/ui/DialogView.h"
#include "platform_net/DevServerFixture.h"
#include "support/LogRecorder.h"

namespace version_test {

namespace fs = std::filesystem;

// The sample package and the version-check reply sets in the source tree.
fs::path samplePackage();
fs::path sampleReplies(const std::string& set);

using testsupport::LogLine;

// A loopback port that refuses connections for as long as the object lives (bound, not listening).
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

 private:
  int m_fd = -1;
  int m_port = 0;
};

class VersionCheckTest : public ::testing::Test {
 public:
  static constexpr const char* kLaunch = "Game.ProcedureLaunch";
  static constexpr const char* kCheck = "Game.ProcedureCheckGameVersion";
  static constexpr const char* kLoadHotfix = "Game.ProcedureLoadHotfix";

 protected:

  void SetUp() override;
  void TearDown() override;
  // A new engine, app package and preferences, for the next case of a table.
  void freshCase();

  // Assets/PackageInfo.json: the sample package's configuration with this web server and
  // channel interface.
  void writePackage(const std::string& webServer, const std::string& hotfixInterface = "Default");
  // Resources/OrvikSdkSettings.json with this channel type.
  void writeChannelType(std::int32_t channelType);
  // A reply folder holding `body` as the version check's reply.
  fs::path writeReplies(const std::string& body);

  // Makes the update screen, the music and the root object (whose procedure list is the three
  // start-up procedures, entered at `entrance`) and runs frames until `entrance` has handed on
  // to the version check, or, for another entrance, until it is current (at most 10 frames).
  void start(const std::string& entrance = kLaunch);
  void frame();
  // Full type name of the current procedure ("<none>" before the entrance).
  std::string currentProcedure() const;

  // Every recorded line at `level` whose message starts with `prefix`, in order.
  std::vector<std::string> lines(platform::LogLevel level, const std::string& prefix = "") const;
  std::vector<LogLine> logLines() const;

  // The shared dialog of the update screen.
  platform::DialogView dialog() const;
  bool dialogShown() const;
  // The buttons whose objects are shown, by label.
  std::vector<std::string> shownButtons() const;
  // The update screen's message line.
  std::string messageLine() const;

  // The package configuration's download root and sub-path as "root/sub".
  static std::string downloadAddress(const std::optional<std::string>& root, const std::optional<std::string>& sub);

  devtest::TempFolder folder;

 private:
  std::shared_ptr<platform::ManualClock> m_clock;
  std::unique_ptr<platform::FrameLoop> m_loop;
  std::optional<testsupport::LogRecorder> m_log;
  int m_replySets = 0;
};

}  // namespace version_test
