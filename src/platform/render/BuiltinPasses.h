// The renderer's own stages: opaque objects (front to back), the sky gradient where nothing
// was drawn, and transparent objects (back to front). Passes of the pipeline's tags (Unlit,
// Forward, ForwardOnly) draw; objects without one are skipped.
#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/RenderPass.h"

namespace platform::render {

class DrawObjectsPass : public RenderPass {
 public:
  DrawObjectsPass(PassEvent event, RenderQueueRange range, SortingCriteria sorting, const char* profilerTag);
  void execute(RenderContext& context, RenderingData& renderingData) override;

 private:
  RenderQueueRange m_range;
  SortingCriteria m_sorting;
  const char* m_profilerTag;
};

class DrawSkyPass : public RenderPass {
 public:
  DrawSkyPass();
  void execute(RenderContext& context, RenderingData& renderingData) override;

 private:
  std::unique_ptr<Material> m_material;
};

}  // namespace platform::render
