/*
 * Default behaviour for passes and features: the hooks here are empty except onCameraCleanup,
 * which forwards to frameCleanup, so a subclass can override either one.
 */
#include "platform/render/RenderPass.h"

namespace platform::render {

// The rendering data is not read; the result depends on the tags, kept in order, and the sorting.
DrawingSettings createDrawingSettings(std::span<const ShaderTagId> tags, const RenderingData&,
                                      SortingCriteria sorting) {
  DrawingSettings settings;
  for (const ShaderTagId& tag : tags) settings.addTag(tag);
  settings.sorting = sorting;
  return settings;
}

void RenderPass::onCameraSetup(CommandBuffer&, RenderingData&) {}

void RenderPass::onCameraCleanup(CommandBuffer& cmd) { frameCleanup(cmd); }

void RenderPass::frameCleanup(CommandBuffer&) {}

void RenderPass::blit(CommandBuffer& cmd, const TargetIdentifier& source, const TargetIdentifier& destination,
                      const Material* material, int passIndex) {
  cmd.blit(source, destination, material, passIndex);
}

void RendererFeature::dispose(bool) {}

}  // namespace platform::render
