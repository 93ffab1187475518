/*
 * Combines a component's own colour with the opacity of the UiOpacity on its object, which
 * canvasRenderer adds when absent and rendererAlpha counts as 1.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiOpacity.h"

namespace platform {

UiOpacity* Graphic::canvasRenderer() {
  if (auto* own = getComponent<UiOpacity>()) return own;
  return addComponent<UiOpacity>();
}

float Graphic::rendererAlpha() const {
  const auto* renderer = getComponent<UiOpacity>();
  return renderer ? renderer->alpha() : 1.0f;
}

Color Graphic::drawColor() const {
  Color c = m_color;
  c.a = effectiveAlpha();
  return c;
}

}  // namespace platform
