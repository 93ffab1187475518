/*
 * Paints two overlapping rectangles, background first, so the filled part covers it.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ProgressBar::setValue(float value) { m_value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void ProgressBar::draw(PixelBuffer& target, const UiRect& rect, const UiRect& clip) const {
  Color background = m_backgroundColor;
  background.a *= rendererAlpha();
  target.fillRect(rect, background, clip);
  // Clamped again because registerUiTypes() exposes m_value directly; 0.25 on a 200-pixel bar
  // fills 50 pixels.
  const float value = std::isnan(m_value) ? 0.0f : std::clamp(m_value, 0.0f, 1.0f);
  UiRect filled = rect;
  filled.width = rect.width * value;
  target.fillRect(filled, drawColor(), clip);
}

}  // namespace platform
