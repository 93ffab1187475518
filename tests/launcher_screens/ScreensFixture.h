// Shared set-up of the native screen tests: a fresh engine per case with the UI, audio,
// package and screen types registered, the sample package's resource folder, a frame loop
// stepped by a manual clock, and the update screen or privacy dialog made from the sample
// package's templates.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "launcher/base/NativeConfirmUI.h"
#include "launcher/base/NativePrivacyAgreementUI.h"
#include "launcher/base/NativeScreensRegister.h"
#include "launcher/base/NativeUpdateUI.h"
#include "patchway/RegisterTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/io/AppFolders.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"
#include "platform_net/DevServerFixture.h"
#include "support/Templates.h"
#include "vexil/BuildSettings.h"

namespace screens_test {

namespace fs = std::filesystem;

inline const fs::path kSampleResources = fs::path(vexil::build::kSourceDir) / "samples/package/Resources";

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() : clock(std::make_shared<platform::ManualClock>()), loop(clock) {
    platform::Engine::reset();
    platform::registerUiTypes();
    platform::registerAudioTypes();
    Patchway::Runtime::RegisterPatchwayTypes();
    Game::RegisterNativeScreenTypes();
    platform::AppFolders::configure(folder.path() / "persistent", folder.path() / "package", kSampleResources);
    platform::Screen::setResolution(1280, 720);
  }
  ~ScreensTest() override { platform::Engine::reset(); }

  void frame() {
    clock->advance(1.0 / 60);
    loop.step();
  }

  // Instantiates the sample package's template "NativeUI/<name>" and returns its root.
  static platform::SceneObject* instantiate(const std::string& name) { return testsupport::instantiate("NativeUI/" + name); }

  // The update screen of the sample package.
  NativeUpdateUI& updateScreen() {
    if (m_updateUI == nullptr) {
      instantiate("NativeUpdateUI");
      m_updateUI = NativeUpdateUI::Instance();
      if (m_updateUI == nullptr) throw std::runtime_error("the template made no update screen");
    }
    return *m_updateUI;
  }
  Game::NativeConfirmUI& dialog() { return *updateScreen()._confirmUI; }
  bool dialogShown() { return dialog().sceneObject()->activeSelf(); }

  devtest::TempFolder folder;
  std::shared_ptr<platform::ManualClock> clock;
  platform::FrameLoop loop;

 private:
  NativeUpdateUI* m_updateUI = nullptr;
};

// The label of a dialog button (the Text on its first child).
inline std::string labelOf(platform::Button& button) {
  platform::Text* label = button.label();
  return label ? label->text() : std::string("<no label>");
}
inline bool shown(platform::Component& component) { return component.sceneObject()->activeSelf(); }

}  // namespace screens_test
