/*
 * Holds images as tightly packed RGBA bytes and converts them from and to encoded files through
 * stb. The constructors establish the rule the rest relies on: the buffer holds exactly width *
 * height * 4 bytes. decode() builds its result through the same check, while pixel(), setPixel()
 * and encodePng() index or pass on the buffer without checking again. A Sprite shares ownership of
 * its texture and adds a rectangle.
 */
#include "platform/core/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <stdexcept>

namespace platform {

// Negative sizes count as 0 for the allocation, which avoids a huge buffer; the constructor called
// here then rejects them with an exception.
Texture::Texture(std::string name, int width, int height)
    : Texture(std::move(name), width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width > 0 ? width : 0) *
                                        static_cast<std::size_t>(height > 0 ? height : 0) * 4)) {}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Asset(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(rgba)) {
  if (width < 0 || height < 0 ||
      m_pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::invalid_argument("texture pixels do not match its size");
  }
}

std::unique_ptr<Texture> Texture::decode(std::string name, std::span<const std::byte> encoded) {
  // stb takes the length as an int, so larger input is refused before the cast below could change
  // its value.
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 asks stb for four channels whatever the file has, which is why the copy below uses
  // w * h * 4 and ignores channels.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded.data()),
                                        static_cast<int>(encoded.size()), &w, &h, &channels, 4);
  if (!data) return nullptr;
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_unique<Texture>(std::move(name), w, h, std::move(pixels));
}

// Red ends up in the top byte and alpha in the lowest. In a texture 2 pixels wide, pixel (1, 0)
// starts at byte 4, and bytes 11 22 33 44 (hex) there give 0x11223344.
std::uint32_t Texture::pixel(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
  return (std::uint32_t(m_pixels[i]) << 24) | (std::uint32_t(m_pixels[i + 1]) << 16) |
         (std::uint32_t(m_pixels[i + 2]) << 8) | std::uint32_t(m_pixels[i + 3]);
}

void Texture::setPixel(int x, int y, std::uint32_t rgba) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
  m_pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
  m_pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
  m_pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
  m_pixels[i + 3] = static_cast<std::uint8_t>(rgba);
}

std::vector<std::byte> Texture::encodePng() const {
  std::vector<std::byte> out;
  if (m_width == 0 || m_height == 0) return out;
  // stb hands over encoded bytes through this callback; appending keeps the result right however
  // many pieces arrive.
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::byte>*>(context);
    const auto* begin = static_cast<const std::byte*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
  };
  stbi_write_png_to_func(sink, &out, m_width, m_height, 4, m_pixels.data(), m_width * 4);
  return out;
}

// The texture is passed on as a copy, not moved, because the rectangle reads it in the same
// argument list and the order of evaluation is not fixed. A null texture gives an empty rectangle.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture)
    : Sprite(std::move(name), texture, SpriteRect{0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0}) {}

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, SpriteRect rect)
    : Asset(std::move(name)), m_texture(std::move(texture)), m_rect(rect) {}

}  // namespace platform
