// RenderScene: the objects a renderer draws and the one directional light that lights them.
// Culling keeps the objects a camera sees: layer in its culling mask, bounds in its frustum.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RendererList.h"

namespace platform::render {

class RenderScene {
 public:
  // Adds an object; the reference stays valid while the scene lives.
  RenderObject& add(RenderObject object);
  const std::vector<std::unique_ptr<RenderObject>>& objects() const { return m_objects; }

  Vec3 lightDirection{0.4f, 0.8f, 0.45f};  // towards the light
  Color lightColor{1, 1, 1, 1};

  // Fills `results` with the objects `camera` sees, in scene order (its capacity is kept).
  void cull(const Camera& camera, CullingResults& results) const;

 private:
  std::vector<std::unique_ptr<RenderObject>> m_objects;
};

}  // namespace platform::render
