/*
 * Fills a mask and composites it, both within one pass object that the feature owns. create makes
 * the pass only for a usable material, and addRenderPasses queues it; onCameraSetup must ready the
 * mask before execute draws into it and reads it. dispose frees the mask but keeps the pass, whose
 * next onCameraSetup makes a new handle.
 */
#include "rendering/OutlineFeature.h"

#include <array>

#include "platform/render/CommandBuffer.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProperty.h"

using namespace platform::render;

class OutlineFeature::OutlineRenderPass : public RenderPass {
 public:
  explicit OutlineRenderPass(Material* outlineMaterial) : m_OutlineMaterial(outlineMaterial) {
    renderPassEvent = PassEvent::BeforePostProcessing;
  }

  void onCameraSetup(CommandBuffer&, RenderingData& renderingData) override {
    resetTarget();
    RenderTextureDescriptor descriptor = renderingData.cameraData.cameraTargetDescriptor;
    // The copy of the camera's descriptor gives the mask the camera's size; one sample and no
    // depth make it a plain colour texture that the outline shader can sample.
    descriptor.msaaSamples = 1;
    descriptor.depthBufferBits = 0;
    descriptor.colorFormat = ColorFormat::RGBA8;
    if (!m_OutlineMaskRT) m_OutlineMaskRT = std::make_unique<TargetHandle>();
    reAllocateIfNeeded(*m_OutlineMaskRT, descriptor, FilterMode::Point, WrapMode::Repeat, false, 1, 0,
                       "_OutlineMaskRT");
  }

  void execute(RenderContext& context, RenderingData& renderingData) override {
    PooledCommandBuffer cmd("Outline Command");
    const TargetIdentifier mask = m_OutlineMaskRT ? m_OutlineMaskRT->identifier() : TargetIdentifier();
    cmd->setRenderTarget(mask);
    // The mask texture is held between frames, so without this clear the shapes of earlier frames
    // would stay in it.
    cmd->clearRenderTarget(true, true, Color{0, 0, 0, 0});

    RendererList list;
    list.cullingResults = renderingData.cullResults;
    list.drawing = createDrawingSettings(s_ShaderTagIds(), renderingData, SortingCriteria::None);
    list.filtering = m_FilteringSettings;
    cmd->drawRendererList(list);

    // The target has to move off the mask first, because the draw below samples the mask while it
    // writes the camera's colour.
    cmd->setRenderTarget(renderingData.cameraData.renderer->cameraColorTargetHandle());
    m_PropertyBlock.setTexture(s_ShaderProp_OutlineMask(), m_OutlineMaskRT->texture());
    // Three vertices and one instance with no vertex buffer: pass 0 of the material has to derive
    // the triangle's positions from the vertex index.
    cmd->drawProcedural(Mat4::identity(), m_OutlineMaterial.get(), 0, Topology::Triangles, 3, 1, &m_PropertyBlock);
    context.executeCommandBuffer(*cmd);
  }

  void Dispose() {
    if (m_OutlineMaskRT && m_OutlineMaskRT->isAllocated()) m_OutlineMaskRT->release();
    m_OutlineMaskRT.reset();
  }

 private:
  // Made once, on first use.
  static const std::array<ShaderTagId, 3>& s_ShaderTagIds() {
    static const std::array<ShaderTagId, 3> tags{ShaderTags::unlit(), ShaderTags::forward(),
                                                 ShaderTags::forwardOnly()};
    return tags;
  }
  static int s_ShaderProp_OutlineMask() {
    static const int id = ShaderProperty::toId("_OutlineMask");
    return id;
  }

  static FilteringSettings outlineFiltering() {
    FilteringSettings settings;
    settings.renderQueueRange = RenderQueueRange::opaque();
    // -1 sets all 32 bits, so object layers exclude nothing and the rendering layer decides: an
    // object with mask 9 (bits 0 and 3) is drawn, as 9 & 8 is 8, while one with mask 7 is not, as
    // 7 & 8 is 0.
    settings.layerMask = -1;
    settings.renderingLayerMask = 8;  // bit 3 alone (not layer number 8)
    settings.excludeMotionVectorObjects = false;
    return settings;
  }

  const platform::Ref<Material> m_OutlineMaterial;
  const FilteringSettings m_FilteringSettings = outlineFiltering();
  MaterialPropertyBlock m_PropertyBlock;
  std::unique_ptr<TargetHandle> m_OutlineMaskRT;
};

OutlineFeature::OutlineFeature(std::string name) : RendererFeature(std::move(name)) {}

OutlineFeature::~OutlineFeature() = default;

bool OutlineFeature::IsMaterialValid() const {
  const Material* material = m_OutlineMaterial.get();
  // The order matters, since each test guards the pointer that the next one follows.
  return material && material->shader() && material->shader()->isSupported();
}

void OutlineFeature::create() {
  if (IsMaterialValid()) {
    m_OutlineRenderPass = std::make_unique<OutlineRenderPass>(m_OutlineMaterial.get());
  }
}

void OutlineFeature::addRenderPasses(Renderer& renderer, RenderingData& renderingData) {
  if (m_OutlineRenderPass && renderingData.cameraData.renderType == CameraKind::Base) {
    renderer.enqueuePass(m_OutlineRenderPass.get());
  }
}

void OutlineFeature::dispose(bool) {
  if (m_OutlineRenderPass) m_OutlineRenderPass->Dispose();
}
