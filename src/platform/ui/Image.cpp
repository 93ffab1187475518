/*
 * Draws the sprite's part of its texture into the rectangle, or fills the rectangle with the
 * colour when sprite or texture is absent.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace platform {

void Image::draw(PixelBuffer& target, const UiRect& rect, const UiRect& clip) const {
  const Color color = drawColor();
  if (color.a <= 0) return;
  const Sprite* sprite = m_sprite.get();
  const Texture* texture = sprite ? sprite->texture() : nullptr;
  if (!texture) {
    target.fillRect(rect, color, clip);
    return;
  }
  const SpriteRect& s = sprite->rect();
  PixelRegion region{s.x, s.y, s.width, s.height};
  // A sprite rectangle without area stands for the whole texture.
  if (region.width <= 0 || region.height <= 0) region = {0, 0, texture->width(), texture->height()};
  UiRect dest = rect;
  if (m_preserveAspect && region.width > 0 && region.height > 0) {
    // The smaller ratio makes both sides fit: 200x100 in a 100x100 rectangle gives scale 0.5, a
    // 100x50 image, and y moved down 25.
    const float scale = std::min(rect.width / static_cast<float>(region.width),
                                 rect.height / static_cast<float>(region.height));
    dest.width = static_cast<float>(region.width) * scale;
    dest.height = static_cast<float>(region.height) * scale;
    dest.x = rect.x + (rect.width - dest.width) / 2;
    dest.y = rect.y + (rect.height - dest.height) / 2;
  }
  const PixelView view{texture->width(), texture->height(), texture->pixels()};
  target.drawImage(view, region, dest, color, clip);
}

}  // namespace platform
