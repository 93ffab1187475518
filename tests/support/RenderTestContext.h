// The one render context a test binary shares (an app has one, and making it costs the
// driver's start-up). Header only; link platform_render.
#pragma once

#include <memory>

#include "platform/render/RenderContext.h"

namespace vexil::test {

// Made on first use on the calling thread, kept until the process ends.
inline platform::render::RenderContext& renderTestContext() {
  static std::unique_ptr<platform::render::RenderContext> context = [] {
    auto made = std::make_unique<platform::render::RenderContext>();
    return made;
  }();
  context->makeCurrent();
  return *context;
}

}  // namespace vexil::test
