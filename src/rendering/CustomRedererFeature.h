// CustomRedererFeature: gathers the custom post-processing effects from the volume system's
// default stack once, builds one pass per injection point, and enqueues for each camera with
// post-processing on the passes that have an active effect.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/RenderPass.h"
#include "rendering/CustomPostProcessing.h"
#include "rendering/CustomPostProcessingPass.h"

namespace CustomProcessing {

class CustomRedererFeature : public platform::render::RendererFeature {
 public:
  static constexpr const char* kTypeName = "CustomProcessing.CustomRedererFeature";

  using RendererFeature::RendererFeature;
  using RendererFeature::dispose;

  void create() override;
  void addRenderPasses(platform::render::Renderer& renderer, platform::render::RenderingData& renderingData) override;
  void dispose(bool disposing) override;

 private:
  std::unique_ptr<CustomPostProcessingPass> mAfterOpaqueAndSkyPass;
  std::unique_ptr<CustomPostProcessingPass> mBeforePostProcessPass;
  std::unique_ptr<CustomPostProcessingPass> mAfterPostProcessPass;
  std::optional<std::vector<platform::Ref<CustomPostProcessing>>> mCustomPostProcessings;
};

}  // namespace CustomProcessing
