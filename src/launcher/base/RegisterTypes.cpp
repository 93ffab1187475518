#include "launcher/base/RegisterTypes.h"

#include "launcher/base/AppEntry.h"
#include "launcher/base/NativeScreensRegister.h"
#include "launcher/base/ProcedureBase.h"
#include "launcher/base/SplashProcedure.h"
#include "platform/types/TypeRegistry.h"

namespace Game {

void RegisterLauncherBaseTypes() {
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::of<AppEntry>(AppEntry::kTypeName, {"platform.Behaviour"}));
  registry.add(platform::TypeInfo::abstractOf<ProcedureBase>(ProcedureBase::kTypeName, {Vexil::ProcedureBase::kTypeName}));
  registry.add(platform::TypeInfo::abstractOf<Splash::SplashProcedure>(Splash::SplashProcedure::kTypeName));
  RegisterNativeScreenTypes();
}

}  // namespace Game
