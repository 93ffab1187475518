// CustomPostProcessing: the base of custom full-screen effects. Each is a volume component
// (the volume system blends its parameters) that says whether it is active, where it runs and
// in which order, and records its drawing into a command buffer.
#pragma once

#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Volume.h"
#include "rendering/CustomPostProcessInjectionPoint.h"

namespace CustomProcessing {

class CustomPostProcessing : public platform::render::VolumeComponent, public platform::render::PostProcessComponent {
 public:
  virtual bool IsActive() = 0;
  virtual void Dispose(bool disposing);
  virtual CustomPostProcessInjectionPoint InjectionPoint() const;
  virtual std::int32_t OrderInInjectionPoint() const;
  virtual void Setup() = 0;
  // Records the effect: reads `source`, writes `destination`.
  virtual void Render(platform::render::CommandBuffer& cmd, platform::render::RenderingData& renderingData,
                      const platform::render::TargetIdentifier& source,
                      const platform::render::TargetIdentifier& destination) = 0;

  bool isActive() final { return IsActive(); }
  bool isTileCompatible() final { return false; }
  void Dispose() { Dispose(true); }

 protected:
  CustomPostProcessing() = default;
};

}  // namespace CustomProcessing
