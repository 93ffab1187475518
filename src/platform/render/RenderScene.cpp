/*
 * Owns the scene's objects and picks those a camera sees. Each object has its own heap allocation,
 * so references from add() and the non-owning pointers in CullingResults survive growth of the
 * vector. cull() tests mesh and layer before the costlier bounding sphere.
 */
#include "platform/render/RenderScene.h"

namespace platform::render {

RenderObject& RenderScene::add(RenderObject object) {
  return *m_objects.emplace_back(std::make_unique<RenderObject>(std::move(object)));
}

void RenderScene::cull(const Camera& camera, CullingResults& results) const {
  results.visibleObjects.clear();
  const Mat4 viewProjection = camera.projection() * camera.view();
  for (const auto& object : m_objects) {
    if (!object->mesh) continue;
    // Shifting a 32-bit value by a count outside 0..31 is undefined, so such layers are never
    // visible.
    if (object->layer < 0 || object->layer > 31) continue;
    if ((static_cast<std::uint32_t>(camera.cullingMask) & (1u << object->layer)) == 0) continue;
    // The bounding sphere against the six clip planes (w +- x, w +- y, w +- z >= -r * |plane|).
    const Vec3 center = object->localToWorld.transformPoint(object->mesh->boundsCenter());
    const float radius = object->mesh->boundsRadius() * object->localToWorld.maxScale();
    const auto& m = viewProjection.m;
    // The matrix is stored by columns: row 3 is elements 3, 7, 11 and 15.
    auto row = [&](std::size_t r) { return Vec4{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    const Vec4 planes[6] = {
        {w.x + x.x, w.y + x.y, w.z + x.z, w.w + x.w}, {w.x - x.x, w.y - x.y, w.z - x.z, w.w - x.w},
        {w.x + y.x, w.y + y.y, w.z + y.z, w.w + y.w}, {w.x - y.x, w.y - y.y, w.z - y.z, w.w - y.w},
        {w.x + z.x, w.y + z.y, w.z + z.z, w.w + z.w}, {w.x - z.x, w.y - z.y, w.z - z.z, w.w - z.w},
    };
    bool inside = true;
    for (const Vec4& p : planes) {
      const float distance = p.x * center.x + p.y * center.y + p.z * center.z + p.w;
      // The planes are not normalised, so the radius is scaled instead: with a normal of length 2
      // and radius 1.5, only distances below -3 reject.
      if (distance < -radius * length({p.x, p.y, p.z})) {
        inside = false;
        break;
      }
    }
    if (inside) results.visibleObjects.push_back(object.get());
  }
}

}  // namespace platform::render
