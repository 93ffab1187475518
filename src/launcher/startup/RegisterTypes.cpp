/*
 * Fills the shared type registry with the launcher's splash and procedure types, each under its
 * class's kTypeName and beside the name of its base. The splash screen and its steps also pass
 * through describedFields, which draws on the BOOST_DESCRIBE_CLASS list in their headers; the two
 * procedures and the abstract type go in without it.
 */
#include "launcher/startup/RegisterTypes.h"

#include "launcher/base/ProcedureBase.h"
#include "launcher/startup/ISplashProcedure.h"
#include "launcher/startup/ProcedureCheckGameVersion.h"
#include "launcher/startup/ProcedureLaunch.h"
#include "launcher/startup/SplashKalvo_SDK.h"
#include "launcher/startup/SplashScreen.h"
#include "launcher/startup/Splash_Fennic.h"
#include "launcher/startup/Splash_Image.h"
#include "launcher/startup/Splash_OrvikJuHe.h"
#include "platform/types/TypeRegistry.h"

namespace Game::Splash {

void RegisterLauncherStartupTypes() {
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::of<SplashScreen>(SplashScreen::kTypeName, {"platform.Behaviour"})
                   .describedFields<SplashScreen>());
  // A field added to the class but left out of its BOOST_DESCRIBE_CLASS list does not become a
  // described field here.
  registry.add(platform::TypeInfo::of<Splash_Image>(Splash_Image::kTypeName, {SplashProcedure::kTypeName})
                   .describedFields<Splash_Image>());
  registry.add(platform::TypeInfo::of<SplashKalvo_SDK>(SplashKalvo_SDK::kTypeName, {SplashProcedure::kTypeName})
                   .describedFields<SplashKalvo_SDK>());
  registry.add(platform::TypeInfo::of<Splash_OrvikJuHe>(Splash_OrvikJuHe::kTypeName, {SplashProcedure::kTypeName})
                   .describedFields<Splash_OrvikJuHe>());
  registry.add(platform::TypeInfo::of<Splash_Fennic>(Splash_Fennic::kTypeName, {SplashProcedure::kTypeName})
                   .describedFields<Splash_Fennic>());
  registry.add(platform::TypeInfo::abstractOf<ISplashProcedure>(ISplashProcedure::kTypeName, {"platform.SettingsAsset"}));
  // ProcedureBase is named as the base but is not added by this function; the same holds for
  // SplashProcedure above.
  registry.add(platform::TypeInfo::of<ProcedureLaunch>(ProcedureLaunch::kTypeName, {ProcedureBase::kTypeName}));
  registry.add(platform::TypeInfo::of<ProcedureCheckGameVersion>(ProcedureCheckGameVersion::kTypeName,
                                                                 {ProcedureBase::kTypeName}));
}

}  // namespace Game::Splash
