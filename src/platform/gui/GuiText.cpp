// The GUI's texts (rich-text runs measured and drawn with the baked fonts) and the skin's looks.
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/gui/GuiContext.h"

namespace platform::detail {
namespace {

ImU32 toColor(const Color& color) { return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)); }

ImU32 rgba(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

// The face's ascent and line height as fractions of the pixel size (one face for every size).
struct FaceProportions {
  float ascent = 0.8f;
  float line = 1.0f;
};
// Dear ImGui gives the descent as a negative number, so subtracting it adds its depth: size 20,
// ascent 16 and descent -4 give 0.8 and (16 + 4) / 20 = 1.0. A missing font or figures that are
// not positive fall back to the defaults.
FaceProportions proportionsOf(const ImFont* font) {
  if (!font || font->FontSize <= 0) return {};
  const float ascent = font->Ascent / font->FontSize;
  const float line = (font->Ascent - font->Descent) / font->FontSize;
  return {ascent > 0 ? ascent : 0.8f, line > 0 ? line : 1.0f};
}

}  // namespace

// Rounded up to whole pixels: size 15 with a line proportion of 1.17 gives 17.55, so 18.
float GuiContext::lineHeight(int size) const {
  const FaceProportions face = proportionsOf(ImGui::GetIO().Fonts->Fonts.empty() ? nullptr
                                                                                  : ImGui::GetIO().Fonts->Fonts[0]);
  return std::ceil(static_cast<float>(size) * face.line);
}

// Measures the text and leaves the runs, their widths and the figures of each line in members,
// where drawText() picks them up. The runs are views into `text`, so it must stay alive until
// drawText() has run, and another layoutText() in between replaces what would be drawn.
GuiTextBlock GuiContext::layoutText(std::string_view text, const TextStyle& style) {
  const int baseSize = GuiSkin::current().fontSizeOf(style);
  parseRichText(text, style.richText, style.textColor, baseSize, style.bold, m_runs);
  m_runWidths.clear();
  m_lineWidths.clear();
  m_lineHeights.clear();
  m_lineAscents.clear();
  const FaceProportions face = proportionsOf(ImGui::GetIO().Fonts->Fonts[0]);
  float lineWidth = 0;
  float lineHeightNow = 0;
  float ascent = 0;
  GuiTextBlock block;
  auto endLine = [&] {
    // No height yet means that the text gave no runs, as with "" or, in rich text, "<b></b>". The
    // block is then still one line of the base size high.
    if (lineHeightNow == 0) {
      lineHeightNow = lineHeight(baseSize);
      ascent = static_cast<float>(baseSize) * face.ascent;
    }
    m_lineWidths.push_back(lineWidth);
    m_lineHeights.push_back(lineHeightNow);
    m_lineAscents.push_back(ascent);
    block.width = std::max(block.width, lineWidth);
    block.height += lineHeightNow;
    lineWidth = lineHeightNow = ascent = 0;
  };
  for (const RichRun& run : m_runs) {
    float width = 0;
    if (!run.text.empty()) {
      ImFont* font = m_fonts->font(run.size, run.bold);
      m_fonts->wantGlyphs(font, run.text);
      // No width limit and no wrapping: lines end only at line breaks in the text.
      width = font->CalcTextSizeA(static_cast<float>(run.size), FLT_MAX, 0, run.text.data(),
                                  run.text.data() + run.text.size())
                  .x;
    }
    // Pushed for empty runs too, because drawText() uses one index for runs and widths.
    m_runWidths.push_back(width);
    lineWidth += width;
    lineHeightNow = std::max(lineHeightNow, lineHeight(run.size));
    // The tallest run sets the line's ascent. With a face ascent of 0.8, runs of 14 and 28 pixels
    // give 22.4, and drawText() starts the smaller one 22.4 - 11.2 = 11.2 pixels lower.
    ascent = std::max(ascent, static_cast<float>(run.size) * face.ascent);
    if (run.lineBreak) endLine();
  }
  // Closes the last line unless a break has just done so: "a\nb" makes two lines, "a\n" only one.
  if (m_runs.empty() || !m_runs.back().lineBreak || m_lineWidths.empty()) endLine();
  block.width = std::ceil(block.width);
  m_block = block;
  return block;
}

// Draws what the last layoutText() measured, so it must follow that call for the same text and
// style.
void GuiContext::drawText(const UiRect& rect, const TextStyle& style) {
  if (m_runs.empty() || m_lineWidths.empty()) return;
  const UiRect content{rect.x + style.padding.left, rect.y + style.padding.top,
                       std::max(0.0f, rect.width - style.padding.horizontal()),
                       std::max(0.0f, rect.height - style.padding.vertical())};
  // The alignment counts along rows of three: 5 is column 5 % 3 = 2 and row 5 / 3 = 1, so middle
  // right.
  const int anchor = static_cast<int>(style.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  float y = content.y;
  // A block taller than its space sticks out equally at both ends: height 20 and a block of 30
  // start it 5 pixels above the content. Centred lines that are too wide do the same sideways.
  if (row == 1) y = content.y + (content.height - m_block.height) / 2;
  if (row == 2) y = content.bottom() - m_block.height;
  auto lineStart = [&](std::size_t line) {
    const float free = content.width - m_lineWidths[line];
    return column == 0 ? content.x : column == 1 ? content.x + free / 2 : content.x + free;
  };
  const FaceProportions face = proportionsOf(ImGui::GetIO().Fonts->Fonts[0]);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  std::size_t line = 0;
  float x = lineStart(0);
  for (std::size_t i = 0; i < m_runs.size(); ++i) {
    const RichRun& run = m_runs[i];
    if (!run.text.empty() && line < m_lineWidths.size()) {
      ImFont* font = m_fonts->font(run.size, run.bold);
      // Runs of one line share its baseline.
      const float top = y + m_lineAscents[line] - static_cast<float>(run.size) * face.ascent;
      // Only the drawn position is rounded to whole pixels; x keeps its fraction, so rounding
      // errors do not add up along the line.
      draw->AddText(font, static_cast<float>(run.size), ImVec2(std::round(x), std::round(top)), toColor(run.color),
                    run.text.data(), run.text.data() + run.text.size());
    }
    x += m_runWidths[i];
    // A break at the very end has no line after it in the layout, so `line` stays on the last one
    // and within the arrays.
    if (run.lineBreak && line + 1 < m_lineWidths.size()) {
      y += m_lineHeights[line];
      ++line;
      x = lineStart(line);
    }
  }
}

void GuiContext::drawLook(GuiLook look, const UiRect& rect, bool hovered, bool held, bool on) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 min(rect.x, rect.y);
  const ImVec2 max(rect.right(), rect.bottom());
  switch (look) {
    case GuiLook::None:
    case GuiLook::Toggle:
      return;
    case GuiLook::Box:
      draw->AddRectFilled(min, max, rgba(0.15f, 0.16f, 0.19f, 0.88f), 4);
      draw->AddRect(min, max, rgba(0.34f, 0.36f, 0.42f, 1), 4);
      return;
    case GuiLook::Button: {
      ImU32 fill = rgba(0.25f, 0.27f, 0.32f, 1);
      if (hovered) fill = rgba(0.33f, 0.36f, 0.43f, 1);
      // Tested last, so a pressed or selected button keeps this colour while the pointer is over
      // it.
      if (held || on) fill = rgba(0.17f, 0.42f, 0.68f, 1);
      draw->AddRectFilled(min, max, fill, 4);
      draw->AddRect(min, max, rgba(0.45f, 0.47f, 0.53f, 1), 4);
      return;
    }
    case GuiLook::Window: {
      const float title = GuiSkin::current().titleHeight;
      draw->AddRectFilled(min, max, rgba(0.07f, 0.08f, 0.10f, 0.92f), 5);
      // The title bar lies over the body and stops at the bottom of a window lower than the title
      // height. The outline comes last, to run over both.
      draw->AddRectFilled(min, ImVec2(max.x, std::min(max.y, min.y + title)), rgba(0.15f, 0.27f, 0.45f, 1), 5,
                          ImDrawFlags_RoundCornersTop);
      draw->AddRect(min, max, rgba(0.38f, 0.40f, 0.46f, 1), 5);
      return;
    }
  }
}

}  // namespace platform::detail
