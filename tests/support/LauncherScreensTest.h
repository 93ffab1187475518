// The engine set-up the launcher's screen and update-flow tests share: a fresh engine per case
// with the UI, audio, update package and native screen types registered, the app folders in a
// temporary folder (persistent/, package/) over the sample package's resources, a 1280x720
// screen, a frame loop stepped by a manual clock, and the update screen and its dialog made
// from the sample package's templates. Header only: the tests link the launcher libraries.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "launcher/base/NativeConfirmUI.h"
#include "launcher/base/NativeScreensRegister.h"
#include "launcher/base/NativeUpdateUI.h"
#include "patchway/RegisterTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/io/AppFolders.h"
#include "platform/ui/Button.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform_net/DevServerFixture.h"
#include "support/Templates.h"
#include "vexil/BuildSettings.h"

namespace testsupport {

inline const std::filesystem::path kSampleResources =
    std::filesystem::path(vexil::build::kSourceDir) / "samples/package/Resources";

class LauncherScreensTest : public ::testing::Test {
 protected:
  LauncherScreensTest() : clock(std::make_shared<platform::ManualClock>()), loop(clock) {
    platform::Engine::reset();
    platform::registerUiTypes();
    platform::registerAudioTypes();
    Patchway::Runtime::RegisterPatchwayTypes();
    Game::RegisterNativeScreenTypes();
    platform::AppFolders::configure(persistent(), package(), kSampleResources);
    platform::Screen::setResolution(1280, 720);
  }
  ~LauncherScreensTest() override { platform::Engine::reset(); }

  std::filesystem::path persistent() const { return folder.path() / "persistent"; }
  std::filesystem::path package() const { return folder.path() / "package"; }

  // One frame of 1/60 s.
  void frame() {
    clock->advance(1.0 / 60);
    loop.step();
  }

  // The update screen of the sample package, made on first use.
  ::NativeUpdateUI& updateScreen() {
    if (m_updateUI == nullptr) {
      instantiate("NativeUI/NativeUpdateUI");
      m_updateUI = ::NativeUpdateUI::Instance();
      if (m_updateUI == nullptr) throw std::runtime_error("the template made no update screen");
    }
    return *m_updateUI;
  }
  // The update screen's confirmation dialog, and whether it is up.
  Game::NativeConfirmUI& dialog() { return *updateScreen()._confirmUI; }
  bool dialogShown() { return dialog().sceneObject()->isActive(); }

  devtest::TempFolder folder;
  std::shared_ptr<platform::ManualClock> clock;
  platform::FrameLoop loop;

 private:
  ::NativeUpdateUI* m_updateUI = nullptr;
};

// The label of a dialog button (the Text on its first child).
inline std::string labelOf(platform::Button& button) {
  platform::Text* label = button.label();
  return label ? label->text() : std::string("<no label>");
}

}  // namespace testsupport
