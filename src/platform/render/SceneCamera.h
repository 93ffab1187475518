// SceneCamera: a camera on a scene object. While it is enabled and its object active, its camera
// renders the app's render scene once a frame, at the start of the frame's rendering phase,
// through the app's renderer (made on the render context at first use). With a target texture
// it renders into that texture (taking its size) instead of the camera's own colour target.
// The clear: the sky, or a solid colour (the camera's background colour, alpha included).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace platform::render {

enum class CameraClear { Sky, SolidColor };

class SceneCamera : public Behaviour {
 public:
  SceneCamera();
  ~SceneCamera() override;

  Camera& camera() { return *m_camera; }
  RenderTexture* targetTexture() const { return m_target.get(); }
  // Null renders into the camera's own colour target again.
  void setTargetTexture(RenderTexture* texture) { m_target = texture; }
  CameraClear clear() const { return m_camera->drawSky ? CameraClear::Sky : CameraClear::SolidColor; }
  void setClear(CameraClear clear) { m_camera->drawSky = clear == CameraClear::Sky; }

  // Frames rendered so far, and how the last one went.
  std::uint64_t framesRendered() const { return m_framesRendered; }
  const FrameResult& lastResult() const { return m_lastResult; }

  // The objects every scene camera draws.
  static RenderScene& scene();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void render();

  std::unique_ptr<Camera> m_camera;
  platform::Ref<RenderTexture> m_target;
  FrameLoop::HookId m_hook = 0;
  std::uint64_t m_framesRendered = 0;
  FrameResult m_lastResult;
};

// Registers "platform.SceneCamera" for scenes.
void registerSceneCameraType();

}  // namespace platform::render
