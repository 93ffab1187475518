// Render passes and renderer features: how rendering code joins a camera's frame.
//
//   PassEvent        where a pass runs; passes run in ascending order, equal events in the
//                    order they were enqueued. The renderer's own stages sit between the named
//                    points: opaque objects at 250, the sky at 350, transparent objects at 450.
//   RenderingData    what a pass knows about the camera being rendered
//   RenderPass       set up, executed and cleaned up once per camera it was enqueued for
//   RendererFeature  made once (create), asked for each camera which passes to enqueue
#pragma once

#include <span>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/RendererList.h"

namespace platform::render {

class RenderContext;
class Renderer;

enum class PassEvent : int {
  BeforeRendering = 0,
  BeforeOpaques = 200,
  AfterOpaques = 300,
  AfterSky = 400,
  AfterTransparents = 500,
  BeforePostProcessing = 550,
  AfterPostProcessing = 600,
  AfterRendering = 1000,
};

// What a pass declares it reads of the camera's frame (bits).
enum class PassInput : unsigned { None = 0, Depth = 1, Normal = 2, Color = 4, Motion = 8 };

struct CameraData {
  Camera* camera = nullptr;
  CameraKind renderType = CameraKind::Base;
  RenderTextureDescriptor cameraTargetDescriptor;
  bool postProcessEnabled = false;
  Renderer* renderer = nullptr;
  Mat4 view;
  Mat4 projection;
};

struct RenderingData {
  CameraData cameraData;
  CullingResults* cullResults = nullptr;
};

// Drawing settings for `tags` in that order, with `sorting` and no override material.
DrawingSettings createDrawingSettings(std::span<const ShaderTagId> tags, const RenderingData& renderingData,
                                      SortingCriteria sorting);

class RenderPass {
 public:
  virtual ~RenderPass() = default;

  PassEvent renderPassEvent = PassEvent::AfterOpaques;

  void configureInput(PassInput input) { m_input = input; }
  PassInput input() const { return m_input; }
  // The target the renderer binds before execute() (the camera's colour target unless set).
  void configureTarget(const TargetIdentifier& color) { m_colorAttachment = color; }
  // Back to the camera's own target.
  void resetTarget() { m_colorAttachment = TargetIdentifier::cameraTarget(); }
  const TargetIdentifier& colorAttachment() const { return m_colorAttachment; }

  // Before any pass of the camera executes.
  virtual void onCameraSetup(CommandBuffer& cmd, RenderingData& renderingData);
  virtual void execute(RenderContext& context, RenderingData& renderingData) = 0;
  // After every pass of the camera executed; calls frameCleanup unless overridden.
  virtual void onCameraCleanup(CommandBuffer& cmd);
  virtual void frameCleanup(CommandBuffer& cmd);

  // The pass's plain blit: `source` into `destination`, through `material` when given.
  static void blit(CommandBuffer& cmd, const TargetIdentifier& source, const TargetIdentifier& destination,
                   const Material* material = nullptr, int passIndex = 0);

 private:
  PassInput m_input = PassInput::None;
  TargetIdentifier m_colorAttachment = TargetIdentifier::cameraTarget();
};

class RendererFeature : public platform::Object {
 public:
  explicit RendererFeature(std::string name = "") : Object(std::move(name)) {}

  bool isActive = true;

  // When the feature is made from the renderer's settings (and when they change).
  virtual void create() = 0;
  // For each camera each frame, before it renders: enqueue passes on `renderer`.
  virtual void addRenderPasses(Renderer& renderer, RenderingData& renderingData) = 0;
  // At the feature's end.
  virtual void dispose(bool disposing);
  void dispose() { dispose(true); }
};

}  // namespace platform::render
