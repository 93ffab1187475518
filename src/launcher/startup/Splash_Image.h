// Splash_Image: the image splash step. Shows the splash screen's image with the sprite named
// by m_screenSpritePath, fades its opacity along Curve over Duration seconds of game time
// (from StartAlpha at a curve value of 0 to EndAlpha at 1), hides it, waits one more frame.
#pragma once

#include <boost/describe.hpp>
#include <optional>
#include <string>

#include "launcher/base/SplashProcedure.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Texture.h"

namespace Game::Splash {

class Splash_Image : public SplashProcedure {
 public:
  static constexpr const char* kTypeName = "Game.Splash.Splash_Image";

  std::optional<std::string> m_screenSpritePath;
  float StartAlpha = 0;
  float EndAlpha = 1;
  float Duration = 1;
  platform::AnimationCurve Curve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};

  // The sprite m_screenSpritePath names ("SplashRes/<file name>"), or null.
  platform::Sprite* Screen() const;

  platform::Routine Play() override;

 private:
  BOOST_DESCRIBE_CLASS(Splash_Image, (), (m_screenSpritePath, StartAlpha, EndAlpha, Duration, Curve), (), ())
};

}  // namespace Game::Splash
