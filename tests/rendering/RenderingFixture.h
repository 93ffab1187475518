// Shared set-up of the render feature tests: the shared render context, a fresh volume system
// with the system's types registered, a small camera over a flat background, a renderer, and a
// trace of what a frame executed. Effect shaders of the tests read "_SourceTexture".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderResources.h"
#include "platform/render/Renderer.h"
#include "platform/render/Volume.h"
#include "rendering/RegisterTypes.h"
#include "support/RenderTestContext.h"

namespace renderingtest {

using namespace platform::render;

// A full-screen effect: `body` computes `c` from `c` (the source colour) and may read _Intensity.
inline std::shared_ptr<Shader> effectShader(const std::string& name, const std::string& body) {
  return Shader::compile("#shader Test/" + name +
                             "\n#pass P\n#ztest always\n#zwrite off\n#cull off\n#vertex fullscreen\n#fragment\n"
                             "in vec2 v_uv;\nuniform sampler2D _SourceTexture;\nuniform float _Intensity;\n"
                             "out vec4 fragColor;\nvoid main() {\n  vec4 c = texture(_SourceTexture, v_uv);\n  " +
                             body + "\n  fragColor = c;\n}\n",
                         name);
}

class RenderingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = &vexil::test::renderTestContext();
    freshVolumeSystem();
    camera = std::make_unique<Camera>("Cam");
    camera->width = 32;
    camera->height = 32;
    camera->drawSky = false;
    camera->postProcessing = true;
    camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    renderer = std::make_unique<Renderer>(*context);
  }
  void TearDown() override {
    context->setTrace(nullptr);
    renderer.reset();
    VolumeManager::instance().reset();
  }

  // A volume system as at app start: the system's types registered, nothing else.
  static void freshVolumeSystem() {
    VolumeManager::instance().reset();
    CustomProcessing::RegisterRenderingTypes();
  }
  // A renderer without features (the old one disposes its features).
  void freshRenderer() {
    renderer.reset();
    renderer = std::make_unique<Renderer>(*context);
  }

  // Renders one frame of `camera`, keeping the trace; fails the test on a pass error.
  FrameResult frame(Camera* which = nullptr, bool expectOk = true) {
    trace.clear();
    context->setTrace(&trace);
    FrameResult result = renderer->render(which ? *which : *camera, scene);
    context->setTrace(nullptr);
    if (expectOk) {
      EXPECT_TRUE(result.ok()) << result.firstError;
    }
    return result;
  }
  // The trace lines that start with one of `prefixes`.
  std::vector<std::string> traced(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> kept;
    for (const std::string& line : trace) {
      for (std::string_view prefix : prefixes) {
        if (line.starts_with(prefix)) {
          kept.push_back(line);
          break;
        }
      }
    }
    return kept;
  }
  std::uint32_t pixel(int x, int y, Camera* which = nullptr) const {
    return (which ? which : camera.get())->colorTexture()->readPixels().pixel(x, y);
  }

  RenderContext* context = nullptr;
  RenderScene scene;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<Renderer> renderer;
  std::vector<std::string> trace;
};

}  // namespace renderingtest
