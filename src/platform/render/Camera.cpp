/*
 * Cameras add themselves to a shared list when constructed and leave it when destroyed, and main
 * searches that list in creation order.
 */
#include "platform/render/Camera.h"

#include <algorithm>

namespace platform::render {
namespace {

std::vector<Camera*>& cameras() {
  static std::vector<Camera*> all;
  return all;
}

}  // namespace

Camera::Camera(std::string name) : Object(std::move(name)) { cameras().push_back(this); }

Camera::~Camera() { std::erase(cameras(), this); }

Camera* Camera::main() {
  for (Camera* camera : cameras()) {
    if (camera->taggedMain && camera->enabled && !camera->isDestroyed()) return camera;
  }
  return nullptr;
}

Mat4 Camera::projection() const {
  // The default 640 by 360 gives about 1.78. A height of zero or less gives 1, avoiding a division
  // by zero.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  return Mat4::perspective(fieldOfView, aspect, nearPlane, farPlane);
}

RenderTextureDescriptor Camera::targetDescriptor() const { return {width, height, colorFormat, msaaSamples, 24}; }

}  // namespace platform::render
