// ProgressBar: a bar filled from the left by `value` (0..1): the background colour over the
// whole rectangle, the colour over the filled part.
#pragma once

#include "platform/ui/Graphic.h"

namespace platform {

class ProgressBar : public Graphic {
 public:
  ProgressBar() : Graphic(Color{0.30f, 0.69f, 0.31f, 1.0f}) {}

  float value() const { return m_value; }
  // Sets the value, clamped to 0..1 (NaN counts as 0).
  void setValue(float value);
  Color backgroundColor() const { return m_backgroundColor; }
  void setBackgroundColor(Color color) { m_backgroundColor = color; }

  void draw(PixelBuffer& target, const UiRect& rect, const UiRect& clip) const override;

 private:
  friend void registerUiTypes();
  float m_value = 0;
  Color m_backgroundColor{0.15f, 0.15f, 0.15f, 1.0f};
};

}  // namespace platform
