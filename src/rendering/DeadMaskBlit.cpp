/*
 * Turns the stored settings into one reusable pass. create settles the pass index and builds the
 * pass; addRenderPasses picks source and destination anew on each run and gives them to the pass
 * before queuing it. Event, material and index are copied into the pass, so a later change to
 * those settings takes effect only through another create.
 */
#include "rendering/DeadMaskBlit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

using namespace platform::render;

namespace {

// {0}: the feature's class name.
constexpr std::string_view kMissingMaterial =
    "Missing Blit Material. {0} blit pass will not execute. Check for missing reference in the assigned renderer.";

std::string missingMaterialLine() {
  std::string line(kMissingMaterial);
  line.replace(line.find("{0}"), 3, DeadMaskBlit::kTypeName);
  return line;
}

}  // namespace

DeadMaskBlit::DeadMaskBlit(std::string name) : RendererFeature(std::move(name)) {}

void DeadMaskBlit::create() {
  if (Material* material = settings.blitMaterial.get()) {
    // With 2 passes a stored 5 becomes 1 and a stored -7 becomes -1. With 0 passes both bounds are
    // -1, which is still a valid range for clamp.
    settings.blitMaterialPassIndex = std::clamp(settings.blitMaterialPassIndex, -1, material->passCount() - 1);
  } else {
    settings.blitMaterialPassIndex = 0;
  }
  blitPass = std::make_unique<DeadMaskBlitPass>(settings.Event, settings.blitMaterial.get(),
                                                settings.blitMaterialPassIndex, name());
  m_RenderTextureHandle.init(settings.textureId);
}

void DeadMaskBlit::addRenderPasses(Renderer& renderer, RenderingData& renderingData) {
  if (renderingData.cameraData.camera != Camera::main()) return;
  const TargetIdentifier source = renderer.cameraColorTargetHandle();
  const NamedTarget destination =
      settings.destination == Target::Color ? NamedTarget::cameraTarget() : m_RenderTextureHandle;

  // A material without passes has nothing to draw: it is reported like a missing one.
  const Material* material = settings.blitMaterial.get();
  if (!material || material->passCount() == 0) {
    static const std::string line = missingMaterialLine();
    platform::Log::write(platform::LogLevel::Log, line);
    return;
  }
  blitPass->Setup(source, destination);
  // The renderer gets a bare pointer; blitPass remains the owner.
  renderer.enqueuePass(blitPass.get());
}
