// Small value types of the UI: points and sizes (Vector2), rectangles in screen pixels (UiRect,
// origin top-left, y down) and colours (Color, straight alpha, channels 0..1). Their JSON form
// is the described members: {"x":..,"y":..}, {"r":..,"g":..,"b":..,"a":..}.
#pragma once

#include <algorithm>
#include <boost/describe/class.hpp>

namespace platform {

struct Vector2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};
BOOST_DESCRIBE_STRUCT(Vector2, (), (x, y))

struct UiRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  // True when the pixel centre (px + 0.5, py + 0.5) lies inside.
  bool containsPixel(int px, int py) const {
    const float cx = static_cast<float>(px) + 0.5f;
    const float cy = static_cast<float>(py) + 0.5f;
    return cx >= x && cx < right() && cy >= y && cy < bottom();
  }
  // The overlap of two rectangles (empty when they do not meet).
  UiRect intersect(const UiRect& other) const {
    const float l = std::max(x, other.x);
    const float t = std::max(y, other.y);
    const float r = std::min(right(), other.right());
    const float b = std::min(bottom(), other.bottom());
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};
BOOST_DESCRIBE_STRUCT(UiRect, (), (x, y, width, height))

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
BOOST_DESCRIBE_STRUCT(Color, (), (r, g, b, a))

}  // namespace platform
