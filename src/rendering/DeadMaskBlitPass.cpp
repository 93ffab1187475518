/*
 * Records the blit into a pooled command buffer and submits it. Setup must have stored source and
 * destination before execute runs, and frameCleanup repeats execute's destination test so that the
 * temporary texture is released just when it was requested.
 */
#include "rendering/DeadMaskBlitPass.h"

#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderContext.h"

using namespace platform::render;

DeadMaskBlitPass::DeadMaskBlitPass(PassEvent event, Material* material, std::int32_t passIndex, std::string tag)
    : blitMaterial(material), blitShaderPassIndex(passIndex), m_ProfilerTag(std::move(tag)) {
  renderPassEvent = event;
  m_TemporaryColorTexture.init("_TemporaryColorTexture");
}

void DeadMaskBlitPass::Setup(const TargetIdentifier& sourceTarget, const NamedTarget& destinationTarget) {
  m_source = sourceTarget;
  m_destination = destinationTarget;
}

void DeadMaskBlitPass::execute(RenderContext& context, RenderingData& renderingData) {
  PooledCommandBuffer cmd(m_ProfilerTag);
  RenderTextureDescriptor descriptor = renderingData.cameraData.cameraTargetDescriptor;
  // The temporary only carries colour from one blit to the next, so it needs no depth.
  descriptor.depthBufferBits = 0;

  if (destination() == NamedTarget::cameraTarget()) {
    cmd->getTemporaryRT(m_TemporaryColorTexture.id(), descriptor, filterMode());
    // A draw should not sample the texture it writes, so the material's output goes to the
    // temporary first and the second blit, without a material, copies it back.
    blit(*cmd, source(), m_TemporaryColorTexture.identifier(), blitMaterial.get(), blitShaderPassIndex);
    blit(*cmd, m_TemporaryColorTexture.identifier(), source());
  } else {
    blit(*cmd, source(), destination().identifier(), blitMaterial.get(), blitShaderPassIndex);
  }
  context.executeCommandBuffer(*cmd);
}

void DeadMaskBlitPass::frameCleanup(CommandBuffer& cmd) {
  if (destination() == NamedTarget::cameraTarget()) cmd.releaseTemporaryRT(m_TemporaryColorTexture.id());
}
