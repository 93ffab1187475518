// SplashProcedure: the base of every splash step, a plain serialisable object whose fields
// are its JSON (keys = field names in declaration order, through its registered type's field
// table). Steps are registered with the type registry under their full type name with the
// base "Game.Splash.SplashProcedure".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "launcher/base/SplashProcedureConfig.h"
#include "platform/io/Resources.h"
#include "platform/routine/Routine.h"
#include "platform/types/Reflected.h"

namespace Game::Splash {

class SplashScreen;

class SplashProcedure : public platform::Reflected {
 public:
  static constexpr const char* kTypeName = "Game.Splash.SplashProcedure";

  // The host splash screen; not part of the step's JSON.
  SplashScreen* SP() const { return m_SP; }
  void SP(SplashScreen* host) { m_SP = host; }

  // The step's routine, advanced once per frame by the splash sequence.
  virtual platform::Routine Play() = 0;

  // A new entry naming this step's type, with its compact JSON.
  SplashProcedureConfig ToConfig() const;
  // Fills `config` the same way.
  void ToConfig(SplashProcedureConfig& config) const;
  // The compact JSON of ToConfig().
  std::string ToJson() const;

 protected:
  SplashProcedure() = default;

  // The asset "SplashRes/" + the file name of assetPath without folder and extension, from
  // the resource folders; null when there is none.
  template <class T>
  static T* GetAsset(std::string_view assetPath) {
    return platform::Resources::load<T>(ResourceName(assetPath));
  }
  static std::string ResourceName(std::string_view assetPath);

 private:
  SplashScreen* m_SP = nullptr;
};

}  // namespace Game::Splash
