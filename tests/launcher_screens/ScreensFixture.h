// Shared set-up of the native screen tests: the launcher's engine set-up from test support
// (support/LauncherScreensTest.h) and the update screen or privacy dialog made from the sample
// package's templates.
#pragma once

#include <filesystem>
#include <string>

#include "launcher/base/NativePrivacyAgreementUI.h"
#include "platform/core/SceneObject.h"
#include "support/LauncherScreensTest.h"
#include "support/Templates.h"

namespace screens_test {

namespace fs = std::filesystem;

using testsupport::labelOf;

// The shared engine set-up, and the sample package's templates by their short names.
class ScreensTest : public testsupport::LauncherScreensTest {
 protected:
  // Instantiates the sample package's template "NativeUI/<name>" and returns its root.
  static platform::SceneObject* instantiate(const std::string& name) { return testsupport::instantiate("NativeUI/" + name); }
};

inline bool shown(platform::Component& component) { return component.sceneObject()->isActive(); }

}  // namespace screens_test
