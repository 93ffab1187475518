// DeadMaskBlitPass: one full-screen blit of the camera's colour through a material pass,
// either back into the camera's colour (through "_TemporaryColorTexture", got for the frame and
// released in frameCleanup) or straight into a named texture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderTargets.h"

class DeadMaskBlitPass : public platform::render::RenderPass {
 public:
  DeadMaskBlitPass(platform::render::PassEvent renderPassEvent, platform::render::Material* blitMaterial,
                   std::int32_t blitShaderPassIndex, std::string tag);

  platform::Ref<platform::render::Material> blitMaterial;
  std::int32_t blitShaderPassIndex = 0;

  platform::render::FilterMode filterMode() const { return m_filterMode; }
  void setFilterMode(platform::render::FilterMode mode) { m_filterMode = mode; }

  void Setup(const platform::render::TargetIdentifier& source, const platform::render::NamedTarget& destination);

  void frameCleanup(platform::render::CommandBuffer& cmd) override;
  void execute(platform::render::RenderContext& context, platform::render::RenderingData& renderingData) override;

 private:
  const platform::render::TargetIdentifier& source() const { return m_source; }
  const platform::render::NamedTarget& destination() const { return m_destination; }

  platform::render::FilterMode m_filterMode = platform::render::FilterMode::Point;
  platform::render::TargetIdentifier m_source;
  platform::render::NamedTarget m_destination;
  platform::render::NamedTarget m_TemporaryColorTexture;
  std::string m_ProfilerTag;
};
