#include "launcher/base/SplashProcedureConfig.h"

#include "launcher/base/SplashProcedure.h"
#include "platform/types/TypeRegistry.h"

namespace Game::Splash {

std::optional<std::map<std::string, const platform::TypeInfo*>> SplashProcedureConfig::s_caches;

const std::map<std::string, const platform::TypeInfo*>& SplashProcedureConfig::Caches() {
  if (!s_caches) {
    s_caches.emplace();
    for (const platform::TypeInfo* type : platform::TypeRegistry::shared().typesDerivedFrom(SplashProcedure::kTypeName)) {
      (*s_caches)[type->name()] = type;
    }
  }
  return *s_caches;
}

std::unique_ptr<SplashProcedure> SplashProcedureConfig::CreateInstance(SplashScreen* splashScreen) const {
  const auto& caches = Caches();
  if (!ProcedureTypeFullName) return nullptr;
  auto found = caches.find(*ProcedureTypeFullName);
  if (found == caches.end()) return nullptr;
  const platform::TypeInfo& type = *found->second;

  std::unique_ptr<platform::Reflected> made = type.fromJson(ProcedureJson.value_or(""));
  if (!made) made = type.create();
  auto* step = dynamic_cast<SplashProcedure*>(made.get());
  if (step == nullptr) return nullptr;
  made.release();
  step->SP(splashScreen);
  return std::unique_ptr<SplashProcedure>(step);
}

}  // namespace Game::Splash
