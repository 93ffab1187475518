// Graphic: the base of UI components that draw (Text, Image, ProgressBar). Its colour's
// alpha times its UiOpacity's opacity is how opaque it draws.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PixelBuffer.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class UiOpacity;

class Graphic : public Behaviour {
 public:
  Color color() const { return m_color; }
  void setColor(Color color) { m_color = color; }
  // The UiOpacity of this object, added on first use.
  UiOpacity* canvasRenderer();
  // The canvas renderer's opacity (1 without one).
  float rendererAlpha() const;
  // Colour alpha times the canvas renderer's opacity.
  float effectiveAlpha() const { return m_color.a * rendererAlpha(); }

  // Draws into `target` over `rect` (this object's rectangle), clipped to `clip`.
  virtual void draw(PixelBuffer& target, const UiRect& rect, const UiRect& clip) const = 0;

 protected:
  explicit Graphic(Color color = Color::white()) : m_color(color) {}
  // The colour with effectiveAlpha() as alpha.
  Color drawColor() const;

 private:
  friend void registerUiTypes();
  Color m_color;
};

}  // namespace platform
