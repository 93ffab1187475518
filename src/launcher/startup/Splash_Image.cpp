/*
 * Plays one image fade on the owning splash screen's shared image, computing the opacity afresh
 * from elapsed time each frame. Without a screen or image the loop still runs its full time, only
 * drawing nothing.
 */
#include "launcher/startup/Splash_Image.h"

#include <algorithm>

#include "launcher/startup/SplashScreen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiOpacity.h"

namespace Game::Splash {

platform::Sprite* Splash_Image::Screen() const {
  if (!m_screenSpritePath) return nullptr;
  return GetAsset<platform::Sprite>(*m_screenSpritePath);
}

platform::Routine Splash_Image::Play() {
  platform::Ref<platform::Image> image = SP() != nullptr ? SP()->ScreenImg : nullptr;
  platform::Ref<platform::UiOpacity> renderer;
  if (image) {
    image->sceneObject()->setActive(true);
    image->setSprite(Screen());
    renderer = image->canvasRenderer();
  }

  const float lastKeyTime = Curve.lastKeyTime();
  float t = 0;
  // The loop may stop short of the curve's end: with Duration 1 and frames of 0.3, t is 0, 0.3,
  // 0.6, 0.9, and 1.2 ends it.
  while (t <= Duration) {
    // A zero Duration shows the curve's end rather than dividing by zero.
    const float normalised = Duration > 0 ? t / Duration : 1.0f;
    // Stretches the curve to Duration: with a last key at 2 and Duration 4, t = 1 reads the curve
    // at 0.5.
    const float c = Curve.evaluate(normalised * lastKeyTime);
    const float opacity = StartAlpha + std::clamp(c, 0.0f, 1.0f) * (EndAlpha - StartAlpha);
    if (renderer) renderer->setAlpha(opacity);
    t += static_cast<float>(platform::Time::gameDelta());
    co_yield nullptr;
  }

  if (image) image->sceneObject()->setActive(false);
  co_yield nullptr;
}

}  // namespace Game::Splash
