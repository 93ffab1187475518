// Splash_Fennic: the splash step that starts the Fennic channel bridge and its permission
// check. Its first advance calls FennicNativeSDK::OnCreate() and yields the returned task as a
// plain value, so the sequence goes on one frame later; the task is never awaited and its
// outcome, failure included, is not looked at. `name` is the step's one JSON field; nothing
// reads it.
#pragma once

#include <boost/describe.hpp>
#include <optional>
#include <string>

#include "launcher/base/SplashProcedure.h"

namespace Game::Splash {

class Splash_Fennic : public SplashProcedure {
 public:
  static constexpr const char* kTypeName = "Game.Splash.Splash_Fennic";

  std::optional<std::string> name = std::string("Fennic");

  platform::Routine Play() override;

 private:
  BOOST_DESCRIBE_CLASS(Splash_Fennic, (), (name), (), ())
};

}  // namespace Game::Splash
