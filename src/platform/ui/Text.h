// Text: a UTF-8 text drawn with the UI font (FontFace::ui()) at a pixel size, aligned in its
// rectangle, wrapped at the rectangle's width unless `wrap` is off; "\n" breaks a line.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

class Text : public Graphic {
 public:
  Text() : Graphic(Color{0.196f, 0.196f, 0.196f, 1.0f}) {}

  const std::string& text() const { return m_text; }
  void setText(std::string text) { m_text = std::move(text); }
  int fontSize() const { return m_fontSize; }
  void setFontSize(int size) { m_fontSize = size; }
  BoxAlignment alignment() const { return m_alignment; }
  void setAlignment(BoxAlignment alignment) { m_alignment = alignment; }
  bool wrap() const { return m_wrap; }
  void setWrap(bool wrap) { m_wrap = wrap; }

  // The size the text needs on one line per explicit line break (0 without a font).
  float preferredWidth() const;
  float preferredHeight() const;
  // The height the text needs at `width` (wrapped there unless wrapping is off).
  float preferredHeight(float width) const;

  void draw(PixelBuffer& target, const UiRect& rect, const UiRect& clip) const override;

 private:
  friend void registerUiTypes();
  std::string m_text;
  int m_fontSize = 14;
  BoxAlignment m_alignment = BoxAlignment::TopLeft;
  bool m_wrap = true;
};

}  // namespace platform
