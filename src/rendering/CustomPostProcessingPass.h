// CustomPostProcessingPass: the effects of one injection point, run as one render pass. The
// active effects are chained through two ping-pong temporaries: one effect renders the camera
// colour into temporary 0; two or more copy it in, render 0 -> 1 and swap each time, so that
// temporary 0 always holds the latest result; temporary 0 is then copied back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderTargets.h"
#include "rendering/CustomPostProcessing.h"

namespace CustomProcessing {

class CustomPostProcessingPass : public platform::render::RenderPass {
 public:
  CustomPostProcessingPass(std::string profilerTag, std::vector<platform::Ref<CustomPostProcessing>> customPostProcessings);

  void onCameraSetup(platform::render::CommandBuffer& cmd, platform::render::RenderingData& renderingData) override;
  void onCameraCleanup(platform::render::CommandBuffer& cmd) override;
  void execute(platform::render::RenderContext& context, platform::render::RenderingData& renderingData) override;

  // Runs Setup on every effect, then keeps the indices of the active ones; true when any is.
  bool SetupCustomPostProcessing();
  // Releases the temporaries that were allocated (the handles stay).
  void Dispose();

 private:
  std::string_view mTempRT0Name() const { return "_TemporaryRenderTexture0"; }
  std::string_view mTempRT1Name() const { return "_TemporaryRenderTexture1"; }
  // The active effect at `index` (it was there when the pass was set up).
  CustomPostProcessing& effectAt(std::size_t index) const;

  // The volume system owns the effects; an effect it deletes reads as absent here.
  std::vector<platform::Ref<CustomPostProcessing>> mCustomPostProcessings;
  std::vector<int> mActiveCustomPostProcessingIndex;
  std::string mProfilerTag;
  std::vector<platform::render::ProfilingSampler> mProfilingSamplers;
  platform::render::TargetIdentifier mSourceRT;
  platform::render::TargetIdentifier mDesRT;
  platform::render::TargetHandle mTempRT0;
  platform::render::TargetHandle mTempRT1;
};

}  // namespace CustomProcessing
