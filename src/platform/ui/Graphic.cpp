#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasRenderer.h"

namespace platform {

CanvasRenderer* Graphic::canvasRenderer() {
  if (auto* own = getComponent<CanvasRenderer>()) return own;
  return addComponent<CanvasRenderer>();
}

float Graphic::rendererAlpha() const {
  const auto* renderer = getComponent<CanvasRenderer>();
  return renderer ? renderer->alpha() : 1.0f;
}

Color Graphic::drawColor() const {
  Color c = m_color;
  c.a = effectiveAlpha();
  return c;
}

}  // namespace platform
