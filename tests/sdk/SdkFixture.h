// The channel SDK bridges in process: a fresh engine per case with every system type
// registered as the app registers them, an app package in a temporary folder (Assets/ with the
// case's PackageInfo.json, the sample package's resources, data/ for preferences), a frame loop
// on a manual clock, every log line recorded, and the privacy dialog from the sample template.
// Cases with Java steer the stand-in SDKs through StubSdk (one Java VM per test binary).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/java/JavaBridge.h"
#include "platform/log/Log.h"
#include "platform/ui/DialogView.h"
#include "platform_net/DevServerFixture.h"
#include "support/LogRecorder.h"

class NativePrivacyAgreementUI;

namespace sdk_test {

namespace fs = std::filesystem;

// The stand-in SDKs' control class: behaviours ("kalvo.loginStatus=2003") and the calls they
// received ("DabroSDK.setInitLocation(1)"), in order.
class StubSdk {
 public:
  StubSdk();
  void reset();
  void set(const std::string& entry);
  std::vector<std::string> calls();

 private:
  platform::JavaClass m_control;
};

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame of 1/60 s.
  void frame();
  // One frame without game time passing (waits on other threads hold the splash's fades).
  void heldFrame();
  // Steps frames until `done` holds, at most `frames` of them; true when it held.
  bool framesUntil(const std::function<bool()>& done, int frames = 10);
  // Steps frames until `done` holds, pausing between frames: for what another thread does
  // (a network answer, a Java timer). False after `limit` of real time.
  bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60),
                 bool holdTime = false);

  // Assets/PackageInfo.json with this package id, web server and splash list (JSON array text).
  void writePackage(int packageId, const std::string& webServer, const std::string& splashList = "[]");
  fs::path assets() const { return folder.path() / "Assets"; }
  fs::path data() const { return folder.path() / "data"; }

  // The privacy dialog of the sample package, made on first use.
  NativePrivacyAgreementUI& privacyDialog();
  // The dialog when shown: title, text and the labels of its shown buttons; nothing when hidden.
  struct Shown {
    std::string title;
    std::string content;
    std::vector<std::string> buttons;
  };
  std::optional<Shown> shownDialog();
  // Presses the shown button labelled `label`; false when there is none.
  bool press(const std::string& label);

  std::vector<std::string> lines(platform::LogLevel level, const std::string& prefix = "") const;
  // Every recorded message, whatever its level.
  std::vector<std::string> allMessages() const;

  devtest::TempFolder folder;
  std::shared_ptr<platform::ManualClock> clock;
  std::unique_ptr<platform::FrameLoop> loop;
  std::optional<testsupport::LogRecorder> log;
};

// SdkTest with the Java VM running and the stand-in SDKs reset before each case.
class JavaSdkTest : public SdkTest {
 protected:
  void SetUp() override;
  // The stand-ins' control (made with the binary's one VM).
  static StubSdk& stub();
};

// A reply folder for the devserver with privacy.json holding `body`.
fs::path privacyReplies(const devtest::TempFolder& folder, const std::string& body);

}  // namespace sdk_test
