/*
 * Each pass records its drawing into a pooled command buffer and executes it on the context before
 * the buffer's scope ends and returns it to the pool. Object passes draw a filtered, sorted
 * renderer list; the sky pass draws one procedural triangle.
 */
#include "platform/render/BuiltinPasses.h"

#include <array>

#include "platform/render/RenderContext.h"

namespace platform::render {

DrawObjectsPass::DrawObjectsPass(PassEvent event, RenderQueueRange range, SortingCriteria sorting,
                                 const char* profilerTag)
    : m_range(range), m_sorting(sorting), m_profilerTag(profilerTag) {
  renderPassEvent = event;
}

void DrawObjectsPass::execute(RenderContext& context, RenderingData& renderingData) {
  const std::array<ShaderTagId, 3> tags{ShaderTags::unlit(), ShaderTags::forward(), ShaderTags::forwardOnly()};
  RendererList list;
  list.cullingResults = renderingData.cullResults;
  list.drawing = createDrawingSettings(tags, renderingData, m_sorting);
  list.filtering.renderQueueRange = m_range;
  PooledCommandBuffer cmd(m_profilerTag);
  cmd->beginSample(m_profilerTag);
  cmd->drawRendererList(list);
  cmd->endSample(m_profilerTag);
  context.executeCommandBuffer(*cmd);
}

DrawSkyPass::DrawSkyPass() { renderPassEvent = static_cast<PassEvent>(350); }

void DrawSkyPass::execute(RenderContext& context, RenderingData& renderingData) {
  // Made on the first execution and then reused; only the colours are set again each time, from
  // the camera being rendered.
  if (!m_material) m_material = Material::ofShader("Hidden/Vexil/Sky", "Sky");
  const Camera& camera = *renderingData.cameraData.camera;
  m_material->setColor("_HorizonColor", camera.horizonColor);
  m_material->setColor("_ZenithColor", camera.zenithColor);
  PooledCommandBuffer cmd("Sky");
  cmd->drawProcedural(Mat4::identity(), m_material.get(), 0, Topology::Triangles, 3);
  context.executeCommandBuffer(*cmd);
}

}  // namespace platform::render
