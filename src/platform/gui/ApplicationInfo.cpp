/*
 * Answers from build constants, the application's version and Dear ImGui's compiled-in version
 * text; no state is kept, and each call returns its own string.
 */
#include "platform/gui/ApplicationInfo.h"

#include <imgui.h>

#include "platform/core/Application.h"
#include "platform/PlatformSettings.h"

namespace platform {

std::string ApplicationInfo::productName() { return platform::build::kProductName; }
std::string ApplicationInfo::identifier() { return platform::build::kAppIdentifier; }
std::string ApplicationInfo::companyName() { return platform::build::kCompanyName; }
std::string ApplicationInfo::version() { return Application::version(); }
std::string ApplicationInfo::engineVersion() {
  return "Vexil platform 1.0 (Dear ImGui " IMGUI_VERSION ")";
}

}  // namespace platform
