// Image: a sprite drawn over its rectangle, tinted by its colour; without a sprite, a
// rectangle of its colour. `preserveAspect` fits the sprite inside, centred.
#pragma once

#include "platform/core/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  Sprite* sprite() const { return m_sprite.get(); }
  void setSprite(Sprite* sprite) { m_sprite = Ref<Sprite>(sprite); }
  bool preserveAspect() const { return m_preserveAspect; }
  void setPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

  void draw(PixelBuffer& target, const UiRect& rect, const UiRect& clip) const override;

 private:
  friend void registerUiTypes();
  Ref<Sprite> m_sprite;
  bool m_preserveAspect = false;
};

}  // namespace platform
