// What a renderer list draws: the camera's visible objects (culling results), filtered by
// render queue range, layer mask and rendering-layer mask, each drawn with the first pass of
// its material whose tag is in the drawing settings' list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"

namespace platform::render {

// One object of a scene: a mesh drawn with a material at a place.
struct RenderObject {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  platform::Ref<Material> material;
  Mat4 localToWorld;
  int layer = 0;                            // 0..31, matched against layer masks
  std::uint32_t renderingLayerMask = 1;     // bits matched against filtering settings
  bool hasMotionVectors = false;
};

// Render queues: opaque objects draw in 0..2500, transparent ones in 2501..5000.
struct RenderQueueRange {
  int lowerBound = 0;
  int upperBound = 5000;
  static RenderQueueRange all() { return {0, 5000}; }
  static RenderQueueRange opaque() { return {0, 2500}; }
  static RenderQueueRange transparent() { return {2501, 5000}; }
  bool contains(int queue) const { return queue >= lowerBound && queue <= upperBound; }
};

struct FilteringSettings {
  RenderQueueRange renderQueueRange = RenderQueueRange::all();
  int layerMask = -1;                           // bit n: objects of layer n
  std::uint32_t renderingLayerMask = 0xFFFFFFFF;  // objects sharing a bit with it
  bool excludeMotionVectorObjects = false;

  bool accepts(const RenderObject& object, int renderQueue) const;
};

enum class SortingCriteria { None, FrontToBack, BackToFront };

struct DrawingSettings {
  static constexpr std::size_t kMaxTags = 4;
  std::array<ShaderTagId, kMaxTags> tags{};
  std::size_t tagCount = 0;
  SortingCriteria sorting = SortingCriteria::None;
  const Material* overrideMaterial = nullptr;  // every object draws with its own material when null
  int overridePass = 0;

  void addTag(ShaderTagId tag) {
    if (tagCount < kMaxTags) tags[tagCount++] = tag;
  }
};

// The objects a camera sees, in scene order. Re-filled for each camera (its capacity kept).
struct CullingResults {
  std::vector<const RenderObject*> visibleObjects;
};

struct RendererList {
  const CullingResults* cullingResults = nullptr;
  DrawingSettings drawing;
  FilteringSettings filtering;
};

}  // namespace platform::render
