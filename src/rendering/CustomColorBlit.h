// CustomColorBlit: the screen colour drawn through a material before post-processing, with the
// material's "_Intensity" set to the blended intensity. Active while intensity is above 0 and a
// material is set.
#pragma once

#include "platform/render/VolumeParameter.h"
#include "rendering/CustomPostProcessing.h"

namespace CustomProcessing {

class CustomColorBlit : public CustomPostProcessing {
 public:
  static constexpr const char* kTypeName = "CustomProcessing.CustomColorBlit";
  static constexpr const char* kMenuPath = "Custom Post-processing/ScreenColor Blit";

  CustomColorBlit();

  platform::render::ClampedFloatParameter intensity{0, 0, 1};
  platform::render::MaterialParameter materialParameter;

  bool IsActive() override;
  CustomPostProcessInjectionPoint InjectionPoint() const override;
  void Setup() override;
  void Render(platform::render::CommandBuffer& cmd, platform::render::RenderingData& renderingData,
              const platform::render::TargetIdentifier& source,
              const platform::render::TargetIdentifier& destination) override;
};

}  // namespace CustomProcessing
