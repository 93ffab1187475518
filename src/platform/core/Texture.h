// Images: Texture (RGBA8 pixels, top row first) and Sprite (a texture, or a part of one,
// that UI images draw). PNG (and JPEG) decoding and PNG encoding through stb.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace platform {

class Texture : public Asset {
 public:
  // A texture of `width` x `height` transparent black pixels.
  Texture(std::string name, int width, int height);
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // Decodes PNG or JPEG bytes; nothing when they are not an image stb can read.
  static std::unique_ptr<Texture> decode(std::string name, std::span<const std::byte> encoded);

  int width() const { return m_width; }
  int height() const { return m_height; }
  // width * height * 4 bytes, RGBA, rows top to bottom.
  const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
  std::vector<std::uint8_t>& pixels() { return m_pixels; }
  // RGBA of one pixel (x, y from the top left); coordinates must be inside.
  std::uint32_t pixel(int x, int y) const;
  void setPixel(int x, int y, std::uint32_t rgba);
  // PNG bytes of the whole texture.
  std::vector<std::byte> encodePng() const;

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_pixels;
};

struct SpriteRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Sprite : public Asset {
 public:
  // A sprite of the whole texture.
  Sprite(std::string name, std::shared_ptr<Texture> texture);
  Sprite(std::string name, std::shared_ptr<Texture> texture, SpriteRect rect);

  Texture* texture() const { return m_texture.get(); }
  const std::shared_ptr<Texture>& sharedTexture() const { return m_texture; }
  const SpriteRect& rect() const { return m_rect; }

 private:
  std::shared_ptr<Texture> m_texture;
  SpriteRect m_rect;
};

}  // namespace platform
