// RenderError: what the render platform throws when the GPU refuses something (no EGL display,
// a shader the driver cannot compile, an incomplete framebuffer, a GL call that failed). The
// message carries the driver's own words where it has any.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::render {

class RenderError : public std::runtime_error {
 public:
  explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::render
