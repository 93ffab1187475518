// SplashKalvo_SDK: the splash step that starts the Kalvo channel bridge. Its first advance
// calls KalvoSDK_NativeAPI::OnCreate() and yields the returned task as a plain value, so the
// sequence goes on one frame later; the task is never awaited and its outcome, failure
// included, is not looked at. `name` is the step's one JSON field; nothing reads it.
#pragma once

#include <boost/describe.hpp>
#include <optional>
#include <string>

#include "launcher/base/SplashProcedure.h"

namespace Game::Splash {

class SplashKalvo_SDK : public SplashProcedure {
 public:
  static constexpr const char* kTypeName = "Game.Splash.SplashKalvo_SDK";

  std::optional<std::string> name = std::string("Kalvo");

  platform::Routine Play() override;

 private:
  BOOST_DESCRIBE_CLASS(SplashKalvo_SDK, (), (name), (), ())
};

}  // namespace Game::Splash
