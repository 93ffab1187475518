// An RGBA8 frame buffer (rows top to bottom) and the few drawing operations the UI raster
// needs: filled rectangles, scaled and tinted images, and coverage masks (glyphs), all
// blended source-over and clipped to the buffer and to a clip rectangle.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/UiGeometry.h"

namespace platform {

// A read-only view of RGBA8 pixels (a texture, a glyph atlas, another buffer).
struct PixelView {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;  // width * height * 4 bytes
};

// A part of an image in pixels (x, y from the top left).
struct PixelRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, Color fill = Color::black());

  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::vector<std::uint8_t>& rgba() const { return m_rgba; }
  PixelView view() const { return {m_width, m_height, m_rgba}; }

  // Sets every pixel to `color` (no blending).
  void clear(Color color);
  // The pixel at (x, y) as four bytes packed 0xRRGGBBAA; 0 outside the buffer.
  std::uint32_t pixel(int x, int y) const;

  // Blends `color` over every pixel whose centre lies in `rect` (and in `clip`).
  void fillRect(const UiRect& rect, Color color, const UiRect& clip);
  void fillRect(const UiRect& rect, Color color) { fillRect(rect, color, bounds()); }
  // Draws `source` of `image` scaled to `rect` (nearest sample), each texel multiplied by
  // `tint`. A source region outside the image is cut to it.
  void drawImage(const PixelView& image, PixelRegion source, const UiRect& rect, Color tint, const UiRect& clip);
  void drawImage(const PixelView& image, const UiRect& rect, Color tint, const UiRect& clip) {
    drawImage(image, {0, 0, image.width, image.height}, rect, tint, clip);
  }
  // Blends `color` through an 8-bit coverage mask whose top-left pixel lands on (x, y).
  void blendMask(int x, int y, int maskWidth, int maskHeight, int maskPitch, const std::uint8_t* mask, Color color,
                 const UiRect& clip);

  // The whole buffer as a rectangle.
  UiRect bounds() const { return {0, 0, static_cast<float>(m_width), static_cast<float>(m_height)}; }

 private:
  // Source-over of a straight-alpha colour (channels 0..1, alpha already scaled) onto one pixel.
  void blend(std::uint8_t* dst, float r, float g, float b, float a);
  // The pixel range [x0, x1) x [y0, y1) whose centres lie inside rect ∩ clip ∩ buffer.
  bool pixelSpan(const UiRect& rect, const UiRect& clip, int& x0, int& y0, int& x1, int& y1) const;

  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_rgba;
};

}  // namespace platform
