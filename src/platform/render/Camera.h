// Camera: what a renderer draws a scene from. A base camera renders into its own colour target
// (made by the renderer from targetDescriptor()); overlay cameras in its stack draw after it
// onto the same target without clearing its colour. One camera may be tagged as the scene's
// main camera; Camera::main() finds it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Math.h"
#include "platform/render/RenderTargets.h"

namespace platform::render {

enum class CameraKind { Base, Overlay };

class Camera : public platform::Object {
 public:
  explicit Camera(std::string name = "Camera");
  ~Camera() override;

  // The first live, enabled camera tagged as main, in the order cameras were made; or null.
  static Camera* main();

  CameraKind kind = CameraKind::Base;
  bool enabled = true;
  bool postProcessing = false;
  bool taggedMain = false;

  int width = 640;
  int height = 360;
  int msaaSamples = 1;
  ColorFormat colorFormat = ColorFormat::RGBA8;

  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  bool drawSky = true;  // the sky over the background where no object is
  Color horizonColor{0.75f, 0.82f, 0.9f, 1};
  Color zenithColor{0.25f, 0.45f, 0.8f, 1};

  Vec3 position{0, 1, 5};
  Vec3 lookAt{0, 0, 0};
  Vec3 up{0, 1, 0};
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 100;
  int cullingMask = -1;  // bit n: objects of layer n are drawn

  // Overlay cameras drawn after this base camera, onto its target.
  std::vector<platform::Ref<Camera>> stack;

  Mat4 view() const { return Mat4::lookAt(position, lookAt, up); }
  Mat4 projection() const;
  // Size, format and samples of the colour target, with a 24-bit depth buffer.
  RenderTextureDescriptor targetDescriptor() const;

  // The base camera's colour target (empty until it is first rendered).
  TargetHandle& colorTarget() { return m_colorTarget; }
  RenderTexture* colorTexture() const { return m_colorTarget.texture(); }

 private:
  TargetHandle m_colorTarget;
};

}  // namespace platform::render
