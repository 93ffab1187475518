// Renderer: renders cameras through its features. For each camera, one at a time: cull the
// scene, ask every active feature to enqueue passes, add the renderer's own stages (opaque
// objects, sky, transparent objects), order everything by event (equal events keep the order
// they were enqueued in), then set up every pass, execute each one into its target, and clean
// every one up. An error in a pass is logged and counted in the frame's result; the others run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderPass.h"
#include "platform/render/RenderScene.h"

namespace platform::render {

class RenderContext;

// How a render went: the passes that failed, and the first error's text.
struct FrameResult {
  int failedPasses = 0;
  std::string firstError;
  bool ok() const { return failedPasses == 0; }
};

class Renderer {
 public:
  explicit Renderer(RenderContext& context);
  // Disposes every feature.
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Takes a feature and calls its create().
  RendererFeature& addFeature(std::unique_ptr<RendererFeature> feature);
  template <class T, class... Args>
  T& addFeature(Args&&... args) {
    return static_cast<T&>(addFeature(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  const std::vector<std::unique_ptr<RendererFeature>>& features() const { return m_features; }

  // From a feature's addRenderPasses: runs `pass` for the camera being set up.
  void enqueuePass(RenderPass* pass);
  // The colour target of the camera being rendered.
  TargetIdentifier cameraColorTargetHandle() const { return m_cameraColor; }

  // Renders base camera `camera` and then the overlay cameras of its stack onto its colour
  // target (made or re-made from its descriptor), from `scene`.
  FrameResult render(Camera& camera, const RenderScene& scene);

  // The passes enqueued for the camera rendered last, in execution order (own stages included).
  const std::vector<RenderPass*>& lastPasses() const { return m_passes; }

 private:
  void renderCamera(Camera& camera, RenderTexture& target, const RenderScene& scene, FrameResult& result);
  void fail(FrameResult& result, const std::exception& error);

  RenderContext& m_context;
  std::vector<std::unique_ptr<RendererFeature>> m_features;
  std::vector<RenderPass*> m_passes;
  std::vector<std::unique_ptr<RenderPass>> m_ownPasses;  // opaque, sky, transparent
  CullingResults m_culling;
  RenderingData m_renderingData;
  TargetIdentifier m_cameraColor;
  bool m_settingUp = false;
};

}  // namespace platform::render
