// OutlineFeature: outlines around the opaque objects on rendering layer bit 3. Before
// post-processing, for base cameras, its pass draws those objects into a mask texture with
// their own materials, then one full-screen triangle of the outline material, which reads the
// mask ("_OutlineMask"), over the camera's colour. An outline material that is missing, has no
// shader or a shader the device does not support gives no pass, silently.
#pragma once

#include <memory>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/RenderPass.h"

class OutlineFeature : public platform::render::RendererFeature {
 public:
  static constexpr const char* kTypeName = "OutlineFeature";

  explicit OutlineFeature(std::string name = "OutlineFeature");
  ~OutlineFeature() override;
  using RendererFeature::dispose;

  platform::Ref<platform::render::Material> m_OutlineMaterial;

  void create() override;
  void addRenderPasses(platform::render::Renderer& renderer, platform::render::RenderingData& renderingData) override;
  void dispose(bool disposing) override;

 private:
  class OutlineRenderPass;

  bool IsMaterialValid() const;

  std::unique_ptr<OutlineRenderPass> m_OutlineRenderPass;
};
