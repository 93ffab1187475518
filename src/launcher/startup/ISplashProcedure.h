// ISplashProcedure: a second base for splash steps stored as settings assets. No step
// derives from it and the splash sequence does not use it; it is offered to the downloaded code.
#pragma once

#include "platform/core/Asset.h"
#include "platform/routine/Routine.h"

namespace Game::Splash {

class SplashScreen;

class ISplashProcedure : public platform::SettingsAsset {
 public:
  static constexpr const char* kTypeName = "Game.Splash.ISplashProcedure";

  // The host splash screen.
  SplashScreen* Host() const { return m_Host; }
  void Host(SplashScreen* host) { m_Host = host; }

  virtual platform::Routine Play() = 0;

 private:
  SplashScreen* m_Host = nullptr;
};

}  // namespace Game::Splash
