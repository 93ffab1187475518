#include "sdk/SdkFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "framework/ComponentRegistry.h"
#include "framework/RegisterTypes.h"
#include "hotfix/RegisterTypes.h"
#include "launcher/base/AppEntry.h"
#include "launcher/base/NativePrivacyAgreementUI.h"
#include "launcher/base/RegisterTypes.h"
#include "launcher/base/StartupFailure.h"
#include "launcher/startup/RegisterTypes.h"
#include "patchway/RegisterTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"
#include "sdk/FennicNativeSDK.h"
#include "sdk/KalvoSDK_NativeAPI.h"
#include "sdk/OrvikJuHeNativeSDK.h"
#include "sdk/RegisterTypes.h"
#include "support/Templates.h"
#include "vexil/BuildSettings.h"

namespace sdk_test {

namespace {

// SetUp runs for each case, but the registration is done once per process. The flag is set before
// the work, so a registration that throws is not tried again by the next case.
void registerOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::registerUiTypes();
  platform::registerAudioTypes();
  Vexil::RegisterFrameworkTypes();
  Patchway::Runtime::RegisterPatchwayTypes();
  Game::RegisterLauncherBaseTypes();
  Game::RegisterHotfixTypes();
  Game::RegisterSdkTypes();
  Game::Splash::RegisterLauncherStartupTypes();
}

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // A file that cannot be opened stops the case here, not later with a confusing missing reply or
  // package.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

const fs::path kSampleResources = fs::path(vexil::build::kSourceDir) / "samples/package/Resources";

std::string labelOf(const platform::Button& button) {
  platform::Text* label = button.label();
  return label != nullptr ? label->text() : std::string();
}

}  // namespace

StubSdk::StubSdk() : m_control("com.vexil.stub.StubControl") {}

void StubSdk::reset() { m_control.callStatic("reset"); }

void StubSdk::set(const std::string& entry) { m_control.callStatic("set", entry); }

// The control returns one text with a call on each line, so "a\nb" becomes {"a", "b"}. No value
// and an empty text both give an empty list.
std::vector<std::string> StubSdk::calls() {
  std::vector<std::string> out;
  std::istringstream text(m_control.callStaticText("calls").value_or(""));
  for (std::string line; std::getline(text, line);) out.push_back(line);
  return out;
}

void SdkTest::SetUp() {
  registerOnce();
  platform::Engine::reset();
  platform::Preferences::close();
  fs::create_directories(data());
  fs::create_directories(assets());
  platform::AppFolders::configure(data(), assets(), kSampleResources);
  platform::Screen::setResolution(1280, 720);
  Game::StartupFailure::Clear();
  clock = std::make_shared<platform::ManualClock>();
  loop = std::make_unique<platform::FrameLoop>(clock);
  // Made last, so lines logged by the steps above do not count as the case's own.
  log.emplace();
}

void JavaSdkTest::SetUp() {
  // Answers still due from the last case are dropped before the engine is reset, so none
  // reaches this case's objects.
  stub().reset();
  SdkTest::SetUp();
}

StubSdk& JavaSdkTest::stub() {
  static StubSdk control;
  return control;
}

// The folder is not emptied here or in SetUp: a case that calls both in a loop keeps its files and
// must rewrite what should differ.
void SdkTest::TearDown() {
  platform::Engine::reset();
  KalvoSDK_NativeAPI::self.reset();
  FennicNativeSDK::self.reset();
  OrvikJuHeNativeSDK::self.reset();
  log.reset();
  loop.reset();
  Vexil::ComponentRegistry::Clear();
  Game::AppEntry::PkgConfig(nullptr);
  Game::StartupFailure::Clear();
  platform::Preferences::close();
}

void SdkTest::frame() {
  clock->advance(1.0 / 60);
  loop->step();
}

void SdkTest::heldFrame() { loop->step(); }

bool SdkTest::framesUntil(const std::function<bool()>& done, int frames) {
  // The condition is checked before each frame and once after the last: with 3 frames it is tested
  // up to four times, and with 0 once without stepping.
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

bool SdkTest::waitUntil(const std::function<bool()>& done, std::chrono::seconds limit, bool holdTime) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so one that already holds succeeds under any
  // limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Each pass adds 1/60 s of game time but may take little more than 2 ms of real time, so game
    // time can run about eight times too fast. With holdTime it stands still, and timed effects do
    // not run out during a network wait.
    holdTime ? heldFrame() : frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void SdkTest::writePackage(int packageId, const std::string& webServer, const std::string& splashList) {
  // The server goes in between quotes without escaping, and the splash list goes in as it is, so
  // it has to be valid JSON by itself.
  writeFile(assets() / "PackageInfo.json", "{\"PackageID\": " + std::to_string(packageId) + ", \"WebServer\": \"" +
                                               webServer + "\", \"SplashConfig\": " + splashList + "}");
}

NativePrivacyAgreementUI& SdkTest::privacyDialog() {
  if (!NativePrivacyAgreementUI::self) testsupport::instantiate("NativeUI/NativePrivacyAgreementUI");
  // The template is expected to set the static instance when made; without it the reference below
  // would have nothing to refer to.
  if (!NativePrivacyAgreementUI::self) throw std::runtime_error("the template made no privacy dialog");
  return *NativePrivacyAgreementUI::self;
}

std::optional<SdkTest::Shown> SdkTest::shownDialog() {
  if (!NativePrivacyAgreementUI::self) return std::nullopt;
  const platform::DialogView view = NativePrivacyAgreementUI::self->dialogView();
  if (!view.root || !view.root->isActiveWithParents()) return std::nullopt;
  Shown shown{view.title ? view.title->text() : "", view.message ? view.message->text() : "", {}};
  for (const auto& button : view.buttons) {
    // Empty entries and buttons hidden by themselves or by a parent are skipped, so a dialog using
    // one button reports one label.
    if (button && button->sceneObject()->isActiveWithParents()) shown.buttons.push_back(labelOf(*button));
  }
  return shown;
}

bool SdkTest::press(const std::string& label) {
  // Also guards the access to the static instance below, which may be null.
  if (!shownDialog()) return false;
  for (const auto& button : NativePrivacyAgreementUI::self->dialogView().buttons) {
    if (button && button->sceneObject()->isActiveWithParents() && labelOf(*button) == label) {
      // The first shown button with this label is used, and a click that reports false makes the
      // press false too.
      return button->click();
    }
  }
  return false;
}

std::vector<std::string> SdkTest::lines(platform::LogLevel level, const std::string& prefix) const {
  return log->lines(level, prefix);
}

std::vector<std::string> SdkTest::allMessages() const {
  std::vector<std::string> out;
  for (const auto& line : log->all()) out.push_back(line.message);
  return out;
}

// Returns the folder and not the file, so a case can add replies for other paths beside it. An
// earlier privacy.json is overwritten.
fs::path privacyReplies(const devtest::TempFolder& folder, const std::string& body) {
  const fs::path replies = folder.path() / "replies";
  writeFile(replies / "privacy.json", body);
  return replies;
}

}  // namespace sdk_test
