/*
 * Draws the sample scene into a PNG and turns exceptions into a returned text.
 */
#include "RenderSampleOption.h"

#include <exception>
#include <memory>

#include "SampleScene.h"
#include "platform/render/RenderContext.h"

namespace Vexil::App {

std::optional<std::string> writeRenderSample(const std::filesystem::path& png) {
  try {
    // Stays empty when a current context is borrowed. Declared before the sample, so a context
    // made here outlives the scene using it.
    std::unique_ptr<platform::render::RenderContext> own;
    platform::render::RenderContext* context = platform::render::RenderContext::current();
    if (!context) {
      own = std::make_unique<platform::render::RenderContext>();
      context = own.get();
    }
    Vexil::Samples::SampleScene sample(*context, 1280, 720);
    sample.writePng(png);
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

}  // namespace Vexil::App
