#include "launcher/base/SplashProcedure.h"

#include <stdexcept>

#include "platform/json/Json.h"
#include "platform/types/TypeRegistry.h"

namespace Game::Splash {

void SplashProcedure::ToConfig(SplashProcedureConfig& config) const {
  const platform::TypeInfo* type = platform::TypeRegistry::shared().find(typeid(*this));
  if (type == nullptr) throw std::logic_error("splash step type is not registered");
  config.ProcedureTypeFullName = type->name();
  config.ProcedureJson = type->toJson(*this, platform::Indent::Compact);
}

SplashProcedureConfig SplashProcedure::ToConfig() const {
  SplashProcedureConfig config;
  ToConfig(config);
  return config;
}

std::string SplashProcedure::ToJson() const { return platform::toJson(ToConfig(), platform::Indent::Compact); }

std::string SplashProcedure::ResourceName(std::string_view assetPath) {
  // Both separators count, so a path written on either kind of system names the same file.
  std::string_view file = assetPath;
  if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  if (auto dot = file.find_last_of('.'); dot != std::string_view::npos) file = file.substr(0, dot);
  return "SplashRes/" + std::string(file);
}

}  // namespace Game::Splash
