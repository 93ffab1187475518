// Render tests' shared set-up (header only; link platform_render):
//   renderTestContext()   the one render context a test binary shares (an app has one, and
//                         making it costs the driver's start-up)
//   rgba(...)             a pixel packed 0xRRGGBBAA as platform::Texture::pixel() gives it
//   near(a, b, tolerance) whether two packed pixels differ by at most `tolerance` a channel
//   hex(pixel)            "#RRGGBBAA", for failure messages
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/RenderContext.h"

namespace vexil::test {

// Made on first use on the calling thread, kept until the process ends.
inline platform::render::RenderContext& renderTestContext() {
  static auto context = std::make_unique<platform::render::RenderContext>();
  context->makeCurrent();
  return *context;
}

constexpr std::uint32_t rgba(int r, int g, int b, int a = 255) {
  return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
         (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint32_t>(a);
}

inline bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

inline std::string hex(std::uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(pixel));
  return text;
}

}  // namespace vexil::test
