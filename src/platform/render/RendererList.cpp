/*
 * Decides whether an object belongs in a renderer list; it must pass every filter.
 */
#include "platform/render/RendererList.h"

namespace platform::render {

bool FilteringSettings::accepts(const RenderObject& object, int renderQueue) const {
  if (!renderQueueRange.contains(renderQueue)) return false;
  // Checked before the shift below, because shifting a 32-bit value by 32 or more is undefined.
  if (object.layer < 0 || object.layer > 31) return false;
  if ((static_cast<std::uint32_t>(layerMask) & (1u << object.layer)) == 0) return false;
  if ((renderingLayerMask & object.renderingLayerMask) == 0) return false;
  return !(excludeMotionVectorObjects && object.hasMotionVectors);
}

}  // namespace platform::render
