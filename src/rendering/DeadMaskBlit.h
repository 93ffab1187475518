// DeadMaskBlit: for the scene's main camera only, a full-screen blit of the camera's colour
// through a material at a configurable point of the frame, back into the camera's colour or
// into the texture named by its settings (which other rendering code provides).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderTargets.h"
#include "rendering/DeadMaskBlitPass.h"

class DeadMaskBlit : public platform::render::RendererFeature {
 public:
  static constexpr const char* kTypeName = "DeadMaskBlit";

  enum class Target : std::int32_t { Color = 0, Texture = 1 };

  // What the renderer's settings store for the feature.
  class MaskSettings {
   public:
    platform::render::PassEvent Event = platform::render::PassEvent::AfterOpaques;
    platform::Ref<platform::render::Material> blitMaterial;
    std::int32_t blitMaterialPassIndex = 0;
    Target destination = Target::Color;
    std::string textureId = "_BlitPassTexture";
  };

  explicit DeadMaskBlit(std::string name = "DeadMaskBlit");

  MaskSettings settings;

  void create() override;
  void addRenderPasses(platform::render::Renderer& renderer, platform::render::RenderingData& renderingData) override;

 private:
  platform::render::NamedTarget m_RenderTextureHandle;
  std::unique_ptr<DeadMaskBlitPass> blitPass;
};
