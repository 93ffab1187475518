/*
 * Measures and draws through the same layoutText call, laying the text out afresh each time with
 * nothing cached in between.
 */
#include "platform/ui/Text.h"

namespace platform {

float Text::preferredWidth() const {
  FontFace* font = FontFace::ui();
  return font ? layoutText(*font, m_text, m_fontSize, 0).width() : 0.0f;
}

float Text::preferredHeight() const {
  FontFace* font = FontFace::ui();
  return font ? layoutText(*font, m_text, m_fontSize, 0).height() : 0.0f;
}

float Text::preferredHeight(float width) const {
  FontFace* font = FontFace::ui();
  // Follows the same wrap rule as draw(), so the height matches what is drawn in a rectangle of
  // that width.
  return font ? layoutText(*font, m_text, m_fontSize, m_wrap ? width : 0.0f).height() : 0.0f;
}

void Text::draw(PixelBuffer& target, const UiRect& rect, const UiRect& clip) const {
  FontFace* font = FontFace::ui();
  if (!font || m_text.empty()) return;
  const Color color = drawColor();
  // Skips the layout work for text that would be invisible.
  if (color.a <= 0) return;
  const TextLayout layout = layoutText(*font, m_text, m_fontSize, m_wrap ? rect.width : 0.0f);
  drawTextLayout(target, *font, layout, rect, m_alignment, color, clip);
}

}  // namespace platform
