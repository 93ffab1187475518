// Lines of a UTF-8 text at a pixel size: explicit line breaks, greedy wrapping at a width
// (after spaces, around CJK characters, else inside a word), and drawing of the laid-out
// lines into a rectangle with one of nine alignments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/FontFace.h"
#include "platform/ui/NamedEnumCodec.h"
#include "platform/ui/PixelBuffer.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

// Where a text sits in its rectangle.
enum class BoxAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Centre,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};
inline constexpr std::array<std::string_view, 9> kBoxAlignmentNames{
    "TopLeft", "Top", "TopRight", "Left", "Centre",
    "Right", "BottomLeft", "Bottom", "BottomRight"};
template <>
struct JsonCodec<BoxAlignment> : detail::NamedEnumCodec<BoxAlignment, kBoxAlignmentNames> {};

struct TextLine {
  std::u32string glyphs;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  int pixelSize = 0;
  float lineHeight = 0;
  float ascender = 0;
  // The widest line.
  float width() const;
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// Splits `text` into lines; `maxWidth` <= 0 wraps only at line breaks.
TextLayout layoutText(FontFace& font, std::string_view text, int pixelSize, float maxWidth);

// Draws the lines inside `rect` by `alignment`, clipped to `clip`.
void drawTextLayout(PixelBuffer& target, FontFace& font, const TextLayout& layout, const UiRect& rect,
                    BoxAlignment alignment, Color color, const UiRect& clip);

}  // namespace platform
