/*
 * Turns text into measured lines, then paints them glyph by glyph. layoutText decodes the UTF-8
 * and hands each newline-separated paragraph to appendWrapped, which adds one or more lines;
 * drawTextLayout later places them by their stored widths. Drawing must get the same font that was
 * used for measuring, or those widths no longer fit the glyphs.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"

namespace platform {

namespace {

// Ideographs, kana, hangul and full-width forms: a line may break before and after each.
bool breaksAnywhere(char32_t c) { return (c >= 0x2E80 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFFEF); }

float advanceOf(FontFace& font, char32_t c, int pixelSize) { return font.glyph(c, pixelSize).advance; }

void appendWrapped(FontFace& font, const std::u32string& paragraph, int pixelSize, float maxWidth,
                   std::vector<TextLine>& out) {
  TextLine line;
  std::size_t breakAt = 0;  // glyph count of `line` after its last break opportunity (0: none)
  for (char32_t c : paragraph) {
    const float advance = advanceOf(font, c, pixelSize);
    // A space never starts a wrap, so it may hang past the limit; the test for a non-empty line
    // lets a glyph wider than maxWidth still be placed. With 10-pixel glyphs and a limit of 50,
    // "aaa bbb" overflows at the second b: "aaa" is emitted with width 30 and the first b moves to
    // the next line.
    if (maxWidth > 0 && !line.glyphs.empty() && line.width + advance > maxWidth && c != U' ') {
      TextLine rest;
      if (breaksAnywhere(c) || breakAt == 0) {
        breakAt = line.glyphs.size();
      }
      rest.glyphs = line.glyphs.substr(breakAt);
      line.glyphs.resize(breakAt);
      while (!line.glyphs.empty() && line.glyphs.back() == U' ') line.glyphs.pop_back();
      line.width = 0;
      // Summed afresh so that trimmed spaces do not shift centred or right-aligned lines.
      for (char32_t g : line.glyphs) line.width += advanceOf(font, g, pixelSize);
      for (char32_t g : rest.glyphs) rest.width += advanceOf(font, g, pixelSize);
      out.push_back(std::move(line));
      line = std::move(rest);
      // The split was at the last break opportunity, so the carried glyphs hold none.
      breakAt = 0;
    }
    if (breaksAnywhere(c) && !line.glyphs.empty()) breakAt = line.glyphs.size();
    line.glyphs.push_back(c);
    line.width += advance;
    if (c == U' ' || breaksAnywhere(c)) breakAt = line.glyphs.size();
  }
  // Runs for an empty paragraph too, so a blank line keeps its height and empty text yields one
  // line.
  out.push_back(std::move(line));
}

}  // namespace

float TextLayout::width() const {
  float w = 0;
  for (const auto& line : lines) w = std::max(w, line.width);
  return w;
}

TextLayout layoutText(FontFace& font, std::string_view text, int pixelSize, float maxWidth) {
  TextLayout layout;
  layout.pixelSize = pixelSize;
  const FontFace::Metrics m = font.metrics(pixelSize);
  layout.lineHeight = std::ceil(m.lineHeight);
  layout.ascender = std::round(m.ascender);
  std::u32string paragraph;
  for (char32_t c : decodeUtf8(text)) {
    if (c == U'\n') {
      appendWrapped(font, paragraph, pixelSize, maxWidth, layout.lines);
      paragraph.clear();
    } else if (c == U'\t') {
      paragraph.push_back(U' ');
    } else if (c != U'\r') {
      paragraph.push_back(c);
    }
  }
  appendWrapped(font, paragraph, pixelSize, maxWidth, layout.lines);
  return layout;
}

void drawTextLayout(PixelBuffer& target, FontFace& font, const TextLayout& layout, const UiRect& rect,
                    BoxAlignment alignment, Color color, const UiRect& clip) {
  // Relies on the order of BoxAlignment: Right is 5, which gives column 2 and row 1.
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float total = layout.height();
  float top = rect.y;
  if (row == 1) top = rect.y + (rect.height - total) / 2.0f;
  if (row == 2) top = rect.bottom() - total;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    float pen = rect.x;
    if (column == 1) pen = rect.x + (rect.width - line.width) / 2.0f;
    if (column == 2) pen = rect.right() - line.width;
    const float baseline = std::round(top + static_cast<float>(i) * layout.lineHeight + layout.ascender);
    for (char32_t c : line.glyphs) {
      const FontFace::Glyph& g = font.glyph(c, layout.pixelSize);
      if (!g.coverage.empty()) {
        // The pen stays fractional and is rounded per glyph, so rounding errors do not add up
        // along the line.
        target.blendMask(static_cast<int>(std::round(pen)) + g.left, static_cast<int>(baseline) - g.top, g.width,
                         g.height, g.width, g.coverage.data(), color, clip);
      }
      pen += g.advance;
    }
  }
}

}  // namespace platform
