/*
 * Runs in two steps per camera: SetupCustomPostProcessing() selects the active effects, then
 * execute() records them into a pooled command buffer and copies the result to the camera colour.
 * The selection is a list of indices that stays valid until the next setup, so setup has to come
 * first. The temporaries are kept between frames and released by Dispose().
 */
#include "rendering/CustomPostProcessingPass.h"

#include <stdexcept>
#include <utility>

#include "platform/render/Blitter.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"

namespace CustomProcessing {

using namespace platform::render;

CustomPostProcessingPass::CustomPostProcessingPass(std::string profilerTag,
                                                   std::vector<platform::Ref<CustomPostProcessing>> customPostProcessings)
    : mCustomPostProcessings(std::move(customPostProcessings)), mProfilerTag(std::move(profilerTag)) {
  mActiveCustomPostProcessingIndex.reserve(mCustomPostProcessings.size());
  mProfilingSamplers.reserve(mCustomPostProcessings.size());
  // Samplers share the effects' indices, so an absent effect still gets an entry.
  for (const auto& effect : mCustomPostProcessings) mProfilingSamplers.emplace_back(effect ? effect->toString() : "");
}

void CustomPostProcessingPass::onCameraSetup(CommandBuffer& cmd, RenderingData& renderingData) {
  RenderPass::onCameraSetup(cmd, renderingData);
}

void CustomPostProcessingPass::onCameraCleanup(CommandBuffer& cmd) { RenderPass::onCameraCleanup(cmd); }

bool CustomPostProcessingPass::SetupCustomPostProcessing() {
  mActiveCustomPostProcessingIndex.clear();
  for (std::size_t i = 0; i < mCustomPostProcessings.size(); ++i) {
    CustomPostProcessing* effect = mCustomPostProcessings[i].get();
    if (!effect) continue;
    // Setup runs before the activity check and for inactive effects too, so it may influence the
    // answer.
    effect->Setup();
    if (effect->IsActive()) mActiveCustomPostProcessingIndex.push_back(static_cast<int>(i));
  }
  return !mActiveCustomPostProcessingIndex.empty();
}

void CustomPostProcessingPass::execute(RenderContext& context, RenderingData& renderingData) {
  // Given back to the pool however the pass ends, an effect's error included.
  PooledCommandBuffer cmd(mProfilerTag);
  context.executeCommandBuffer(*cmd);
  cmd->clear();

  RenderTextureDescriptor descriptor = renderingData.cameraData.cameraTargetDescriptor;
  // The temporaries hold colour only: one sample and no depth buffer.
  descriptor.msaaSamples = 1;
  descriptor.depthBufferBits = 0;

  // Source and destination are the same target, so effects draw into temporaries and never
  // straight back into it.
  mDesRT = mSourceRT = renderingData.cameraData.renderer->cameraColorTargetHandle();

  reAllocateIfNeeded(mTempRT0, descriptor, FilterMode::Point, WrapMode::Repeat, false, 1, 0, mTempRT0Name());

  // A lone effect reads the camera colour directly, which saves the first copy and the second
  // temporary.
  if (mActiveCustomPostProcessingIndex.size() == 1) {
    const auto index = static_cast<std::size_t>(mActiveCustomPostProcessingIndex[0]);
    ProfilingScope scope(*cmd, mProfilingSamplers[index]);
    effectAt(index).Render(*cmd, renderingData, mSourceRT, mTempRT0.identifier());
  } else {
    reAllocateIfNeeded(mTempRT1, descriptor, FilterMode::Point, WrapMode::Repeat, false, 1, 0, mTempRT1Name());
    blit(*cmd, mSourceRT, mTempRT0.identifier());
    for (int active : mActiveCustomPostProcessingIndex) {
      const auto index = static_cast<std::size_t>(active);
      {
        ProfilingScope scope(*cmd, mProfilingSamplers[index]);
        effectAt(index).Render(*cmd, renderingData, mTempRT0.identifier(), mTempRT1.identifier());
      }
      // With effects A and B, A's result is in temporary 0 after the first swap, B reads it, and
      // the second swap puts B's there. After an odd number of effects the handles stay exchanged,
      // which does no harm because the next run writes temporary 0 before reading it.
      std::swap(mTempRT0, mTempRT1);
    }
  }

  Blitter::blitCameraTexture(*cmd, mTempRT0.identifier(), mDesRT, 0, false);
  context.executeCommandBuffer(*cmd);
}

CustomPostProcessing& CustomPostProcessingPass::effectAt(std::size_t index) const {
  CustomPostProcessing* effect = mCustomPostProcessings[index].get();
  // An effect can vanish between setup and execution. Throwing stops the pass before the copy back
  // to the camera.
  if (!effect) throw std::runtime_error("A custom post-processing effect was deleted while its pass ran");
  return *effect;
}

void CustomPostProcessingPass::Dispose() {
  // The second temporary exists only once two or more effects have run together, hence the
  // separate checks.
  if (mTempRT0.isAllocated()) mTempRT0.release();
  if (mTempRT1.isAllocated()) mTempRT1.release();
}

}  // namespace CustomProcessing
