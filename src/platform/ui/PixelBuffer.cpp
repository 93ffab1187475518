/*
 * Rasterises into a byte array of straight-alpha RGBA pixels. The drawing calls first turn their
 * float rectangle into a range of whole pixels through pixelSpan, which also applies the clip and
 * the buffer's bounds, then send each pixel through blend. The row pointers are indexed without
 * further checks, so they rely on that range. clear is the exception: it overwrites bytes
 * directly.
 */
#include "platform/ui/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace platform {

namespace {

// Clamps before scaling, so colours outside 0..1 cannot wrap; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// First pixel index whose centre is at or after `edge`.
int firstPixelFrom(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

}  // namespace

PixelBuffer::PixelBuffer(int width, int height, Color fill) {
  // Checked before anything is allocated; the largest size allowed takes 16384 * 16384 * 4 bytes,
  // which is 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    throw std::invalid_argument("PixelBuffer: size out of range");
  }
  m_width = width;
  m_height = height;
  m_rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  clear(fill);
}

void PixelBuffer::clear(Color color) {
  const std::uint8_t px[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
  for (std::size_t i = 0; i < m_rgba.size(); i += 4) std::copy(px, px + 4, m_rgba.begin() + static_cast<std::ptrdiff_t>(i));
}

std::uint32_t PixelBuffer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  const std::uint8_t* p = &m_rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                   static_cast<std::size_t>(x)) * 4];
  // Each byte is widened before its shift; bytes 255, 128, 0, 255 give 0xFF8000FF.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PixelBuffer::blend(std::uint8_t* dst, float r, float g, float b, float a) {
  if (a <= 0.0f) return;
  a = std::min(a, 1.0f);
  const float inv = 1.0f - a;
  const float da = static_cast<float>(dst[3]) / 255.0f;
  // Half-opaque red over opaque black gives outA 1 and red 0.5, stored as 128. Over a fully
  // transparent pixel, outA is 0.5 and red stays 255, because the hidden colour beneath has no
  // weight.
  const float outA = a + da * inv;
  auto channel = [&](std::uint8_t& d, float s) {
    const float dv = static_cast<float>(d) / 255.0f;
    // Straight alpha: weight the destination by its own coverage.
    const float v = outA > 0 ? (s * a + dv * da * inv) / outA : 0.0f;
    d = toByte(v);
  };
  channel(dst[0], r);
  channel(dst[1], g);
  channel(dst[2], b);
  dst[3] = toByte(outA);
}

// On false the four outputs may be unset, so callers must return without reading them. The range
// is half open: x from 1.5 to 3.5 gives pixels 1 and 2, and a neighbour starting at 3.5 begins
// with pixel 3, so a shared edge is not blended twice. A sliver from 0.6 to 1.4 covers no centre
// and gives false.
bool PixelBuffer::pixelSpan(const UiRect& rect, const UiRect& clip, int& x0, int& y0, int& x1, int& y1) const {
  const UiRect area = rect.intersect(clip).intersect(bounds());
  if (area.width <= 0 || area.height <= 0) return false;
  x0 = std::max(0, firstPixelFrom(area.x));
  y0 = std::max(0, firstPixelFrom(area.y));
  x1 = std::min(m_width, firstPixelFrom(area.right()));
  y1 = std::min(m_height, firstPixelFrom(area.bottom()));
  return x0 < x1 && y0 < y1;
}

void PixelBuffer::fillRect(const UiRect& rect, Color color, const UiRect& clip) {
  int x0, y0, x1, y1;
  if (color.a <= 0 || !pixelSpan(rect, clip, x0, y0, x1, y1)) return;
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = &m_rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) * 4];
    for (int x = x0; x < x1; ++x) blend(row + static_cast<std::size_t>(x) * 4, color.r, color.g, color.b, color.a);
  }
}

void PixelBuffer::drawImage(const PixelView& image, PixelRegion source, const UiRect& rect, Color tint,
                            const UiRect& clip) {
  // A view with fewer bytes than its size calls for draws nothing, since the sampling below would
  // read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return;
  }
  const int sx0 = std::clamp(source.x, 0, image.width);
  const int sy0 = std::clamp(source.y, 0, image.height);
  const auto end = [](int start, int length, int limit) {
    // The sum is made in long long so that a huge start plus length cannot overflow int before it
    // is clamped.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(start) + length, 0, limit));
  };
  // For an image 100 wide, source x -10 with width 30 is cut to texels 0 to 19. The destination is
  // not cut with it, so those 20 texels stretch over the whole rectangle.
  const int sw = end(source.x, source.width, image.width) - sx0;
  const int sh = end(source.y, source.height, image.height) - sy0;
  if (sw <= 0 || sh <= 0) return;
  int x0, y0, x1, y1;
  if (tint.a <= 0 || rect.width <= 0 || rect.height <= 0 || !pixelSpan(rect, clip, x0, y0, x1, y1)) return;
  for (int y = y0; y < y1; ++y) {
    // Measured from the full rectangle, not the clipped range, so clipping hides part of the image
    // without shifting or rescaling it.
    const float v = (static_cast<float>(y) + 0.5f - rect.y) / rect.height;
    // With 8 source rows over a height of 4, the first row samples at 0.5 / 4 * 8 = 1, so texel
    // row 1. The clamp keeps rounding at the far edge inside the region.
    const int sy = sy0 + std::clamp(static_cast<int>(v * static_cast<float>(sh)), 0, sh - 1);
    std::uint8_t* row = &m_rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) * 4];
    for (int x = x0; x < x1; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - rect.x) / rect.width;
      const int sx = sx0 + std::clamp(static_cast<int>(u * static_cast<float>(sw)), 0, sw - 1);
      const std::uint8_t* s = &image.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.width) +
                                           static_cast<std::size_t>(sx)) * 4];
      blend(row + static_cast<std::size_t>(x) * 4, tint.r * static_cast<float>(s[0]) / 255.0f,
            tint.g * static_cast<float>(s[1]) / 255.0f, tint.b * static_cast<float>(s[2]) / 255.0f,
            tint.a * static_cast<float>(s[3]) / 255.0f);
    }
  }
}

void PixelBuffer::blendMask(int x, int y, int maskWidth, int maskHeight, int maskPitch, const std::uint8_t* mask,
                            Color color, const UiRect& clip) {
  if (!mask || maskWidth <= 0 || maskHeight <= 0 || color.a <= 0) return;
  const UiRect maskRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(maskWidth),
                        static_cast<float>(maskHeight)};
  int x0, y0, x1, y1;
  if (!pixelSpan(maskRect, clip, x0, y0, x1, y1)) return;
  for (int py = y0; py < y1; ++py) {
    // The span lies inside the mask's rectangle, so py - y and px - x stay within the mask even
    // when x or y is negative and its first rows or columns are cut off.
    const std::uint8_t* src = mask + static_cast<std::ptrdiff_t>(py - y) * maskPitch;
    std::uint8_t* row = &m_rgba[static_cast<std::size_t>(py) * static_cast<std::size_t>(m_width) * 4];
    for (int px = x0; px < x1; ++px) {
      const std::uint8_t coverage = src[px - x];
      if (coverage == 0) continue;
      // Coverage scales the alpha, not the colour: 128 under an opaque colour blends at about 0.5,
      // which smooths glyph edges.
      blend(row + static_cast<std::size_t>(px) * 4, color.r, color.g, color.b,
            color.a * static_cast<float>(coverage) / 255.0f);
    }
  }
}

}  // namespace platform
