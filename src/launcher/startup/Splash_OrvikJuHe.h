// Splash_OrvikJuHe: the splash step that starts the Orvik channel bridge behind its privacy
// agreement gate. Its first advance calls OrvikJuHeNativeSDK::OnCraete() and yields the
// returned task as a plain value, so the sequence goes on one frame later, whatever the gate
// is doing; the task is never awaited and its outcome is not looked at. `name` is the step's
// one JSON field; nothing reads it.
#pragma once

#include <boost/describe.hpp>
#include <optional>
#include <string>

#include "launcher/base/SplashProcedure.h"

namespace Game::Splash {

class Splash_OrvikJuHe : public SplashProcedure {
 public:
  static constexpr const char* kTypeName = "Game.Splash.Splash_OrvikJuHe";

  std::optional<std::string> name = std::string("Orvik聚合");

  platform::Routine Play() override;

 private:
  BOOST_DESCRIBE_CLASS(Splash_OrvikJuHe, (), (name), (), ())
};

}  // namespace Game::Splash
