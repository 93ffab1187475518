// SplashProcedureConfig: one splash step entry of the package configuration (the step's full
// type name and its own fields as JSON text), and the step registry that turns an entry into
// a step object.
//
// The record sits beside PackageInfo because the configuration holds a list of them; the step
// kinds themselves are registered by the splash sequence's target (type registry, base
// "Game.Splash.SplashProcedure").
#pragma once

#include <boost/describe.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/types/TypeInfo.h"

namespace Game::Splash {

class SplashProcedure;
class SplashScreen;

class SplashProcedureConfig {
 public:
  std::optional<std::string> ProcedureTypeFullName;
  std::optional<std::string> ProcedureJson;

  // The step this entry names, with its fields read from ProcedureJson (defaults when that is
  // absent or empty) and its SP set to `splashScreen`; null when the entry names no known step.
  // Throws platform::JsonError when ProcedureJson is not JSON.
  std::unique_ptr<SplashProcedure> CreateInstance(SplashScreen* splashScreen) const;

  // The step registry: full type name -> step type; built on the first CreateInstance of the
  // process from the registered non-abstract types derived from SplashProcedure.
  static const std::map<std::string, const platform::TypeInfo*>& Caches();

 private:
  static std::optional<std::map<std::string, const platform::TypeInfo*>> s_caches;

  BOOST_DESCRIBE_CLASS(SplashProcedureConfig, (), (ProcedureTypeFullName, ProcedureJson), (), ())
};

}  // namespace Game::Splash
