/*
 * Draws the effect with a single material blit, gated by IsActive(), which the pass asks before it
 * renders.
 */
#include "rendering/CustomColorBlit.h"

#include "platform/render/Blitter.h"
#include "platform/render/ShaderProperty.h"

namespace CustomProcessing {

using namespace platform::render;

// The base receives the addresses of both parameters, so they have to live as long as this object.
CustomColorBlit::CustomColorBlit() { registerParameters({&intensity, &materialParameter}); }

bool CustomColorBlit::IsActive() { return intensity.value() > 0 && materialParameter.value(); }

CustomPostProcessInjectionPoint CustomColorBlit::InjectionPoint() const {
  return CustomPostProcessInjectionPoint::BeforePostProcess;
}

void CustomColorBlit::Setup() {}

void CustomColorBlit::Render(CommandBuffer& cmd, RenderingData&, const TargetIdentifier& source,
                             const TargetIdentifier& destination) {
  Material* material = materialParameter.value().get();
  if (!material) return;
  // Looked up once and shared by all instances.
  static const int intensityId = ShaderProperty::toId("_Intensity");
  // Goes to the material itself, not through `cmd`, so it comes before the blit that uses it.
  material->setFloat(intensityId, intensity.value());
  Blitter::blitTexture(cmd, source, destination, *material, 0);
}

}  // namespace CustomProcessing
