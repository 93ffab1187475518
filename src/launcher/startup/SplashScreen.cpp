/*
 * Turns the package configuration into a running splash sequence: onCreate fills m_steps,
 * PlaySteps walks them and HandOver ends the scene. Both early returns in onCreate report a
 * start-up failure and start no routine, so in those cases no hand-over follows.
 */
#include "launcher/startup/SplashScreen.h"

#include <string>

#include "framework/CDebug.h"
#include "launcher/base/PackageInfo.h"
#include "launcher/base/StartupFailure.h"
#include "platform/core/SceneObject.h"
#include "platform/io/AppFolders.h"
#include "platform/json/JsonError.h"

namespace Game::Splash {

void SplashScreen::onCreate() {
  std::shared_ptr<Package::PackageInfo> info;
  try {
    info = Package::PackageInfo::Create(true);
  } catch (const platform::JsonError& error) {
    // Without a readable configuration there is nothing to play and nothing to hand over to.
    StartupFailure::Report(std::string(Package::PackageInfo::kFileName) + " cannot be read: " + error.what());
    return;
  }
  if (!info) {
    StartupFailure::Report("no package configuration: " +
                           (platform::AppFolders::packageAssetsFolder() / Package::PackageInfo::kFileName).string() +
                           " is missing or empty");
    return;
  }

  if (info->SplashConfig) {
    for (const SplashProcedureConfig& entry : *info->SplashConfig) {
      try {
        // CreateInstance may give null; that must not reach m_steps, because PlaySteps
        // dereferences each entry unchecked.
        if (auto step = entry.CreateInstance(this)) m_steps.push_back(std::move(step));
      } catch (const platform::JsonError& error) {
        // A step whose own JSON cannot be read is left out; the others play.
        CDEBUG_LOG_ERROR("splash step " + entry.ProcedureTypeFullName.value_or("") + " skipped: " + error.what());
      }
    }
  }
  // Started only once m_steps is complete. An absent or empty list still gets here, and the
  // routine then goes straight to HandOver.
  startRoutine(PlaySteps());
}

platform::Routine SplashScreen::PlaySteps() {
  for (std::size_t i = 0; i < m_steps.size(); ++i) co_yield m_steps[i]->Play();
  HandOver();
}

void SplashScreen::HandOver() {
  platform::SceneObject* root = Vexil ? Vexil->instantiate() : nullptr;
  if (root == nullptr) {
    StartupFailure::Report("the root object template \"Vexil\" is missing or empty");
  } else {
    root->setName(kRootName);
  }
  // Reached after a failed instantiation too, so the splash object goes away either way. It stays
  // last because it destroys the object this component sits on.
  platform::Object::destroy(sceneObject());
}

}  // namespace Game::Splash
