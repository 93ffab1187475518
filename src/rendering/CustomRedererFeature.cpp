/*
 * Connects the custom effects of the volume system to the renderer. create() collects them and
 * builds one pass per injection point, addRenderPasses() enqueues for each camera the passes that
 * have an active effect, and dispose() cleans up both. The passes belong to this object, the
 * effects to the volume system.
 */
#include "rendering/CustomRedererFeature.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/render/Volume.h"

namespace CustomProcessing {

using namespace platform::render;

namespace {

// The effects at `point`, ordered by OrderInInjectionPoint (ties keep the type list's order).
using EffectList = std::vector<platform::Ref<CustomPostProcessing>>;

// Expects no null entries, since it dereferences each one; create() stores only effects it found.
// Orders 1, 0, 1 come out as second, first, third.
EffectList effectsAt(const EffectList& all, CustomPostProcessInjectionPoint point) {
  EffectList effects;
  for (const auto& effect : all) {
    if (effect->InjectionPoint() == point) effects.push_back(effect);
  }
  std::stable_sort(effects.begin(), effects.end(), [](const auto& a, const auto& b) {
    return a->OrderInInjectionPoint() < b->OrderInInjectionPoint();
  });
  return effects;
}

}  // namespace

void CustomRedererFeature::create() {
  VolumeManager& volumes = VolumeManager::instance();
  const VolumeStack& stack = volumes.defaultStack();

  EffectList effects;
  for (const VolumeComponentType& type : volumes.baseComponentTypes()) {
    // The cast yields null for volume components that are not custom effects, which filters them
    // out.
    if (auto* effect = dynamic_cast<CustomPostProcessing*>(stack.component(type.type))) effects.emplace_back(effect);
  }
  mCustomPostProcessings = std::move(effects);

  struct PassPlan {
    std::unique_ptr<CustomPostProcessingPass>* field;
    CustomPostProcessInjectionPoint point;
    const char* profilerTag;
    PassEvent event;
  };
  const PassPlan passes[] = {
      {&mAfterOpaqueAndSkyPass, CustomPostProcessInjectionPoint::AfterOpaqueAndSky, "Custom PostProcess after Skybox",
       PassEvent::AfterSky},
      {&mBeforePostProcessPass, CustomPostProcessInjectionPoint::BeforePostProcess,
       "Custom PostProcess before PostProcess", PassEvent::BeforePostProcessing},
      {&mAfterPostProcessPass, CustomPostProcessInjectionPoint::AfterPostProcess,
       "Custom PostProcess after PostProcessing", PassEvent::AfterPostProcessing},
  };
  // A pass is built even for a point without effects; its setup then returns false and it is never
  // enqueued. Running create() again replaces the earlier passes.
  for (const PassPlan& plan : passes) {
    *plan.field =
        std::make_unique<CustomPostProcessingPass>(plan.profilerTag, effectsAt(*mCustomPostProcessings, plan.point));
    (*plan.field)->renderPassEvent = plan.event;
  }
}

void CustomRedererFeature::addRenderPasses(Renderer& renderer, RenderingData& renderingData) {
  if (!renderingData.cameraData.postProcessEnabled) return;
  for (auto* pass : {mAfterOpaqueAndSkyPass.get(), mBeforePostProcessPass.get(), mAfterPostProcessPass.get()}) {
    // The pass is null until create() has run. Setup is repeated for every camera because it
    // refreshes the list of active effects that execute() reads.
    if (pass && pass->SetupCustomPostProcessing()) {
      pass->configureInput(PassInput::Color);
      // The renderer gets a plain pointer while this object keeps ownership, so the passes must
      // outlive their use in the frame.
      renderer.enqueuePass(pass);
    }
  }
}

void CustomRedererFeature::dispose(bool disposing) {
  RendererFeature::dispose(disposing);
  // The list is unset before create(). Effects may have been deleted by the volume system since
  // then, so each is checked.
  if (disposing && mCustomPostProcessings) {
    for (const auto& effect : *mCustomPostProcessings) {
      if (effect) effect->Dispose(true);
    }
  }
  // Runs whatever `disposing` says, so the temporaries are released in both cases.
  for (auto* pass : {mAfterOpaqueAndSkyPass.get(), mBeforePostProcessPass.get(), mAfterPostProcessPass.get()}) {
    if (pass) pass->Dispose();
  }
}

}  // namespace CustomProcessing
