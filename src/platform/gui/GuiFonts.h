// The GUI's fonts in Dear ImGui's atlas.
//
// One face (the build's CJK font) baked at each pixel size and weight that texts ask for,
// holding the glyphs they use: the atlas starts with Latin letters and punctuation at the
// skin's size and grows on demand. A text whose size or glyphs are not baked yet draws with the
// nearest baked font, scaled, and asks for them; the owner rebuilds the atlas between frames,
// from which on the text draws at its own size with its own glyphs. A glyph the face does not
// have is asked for once and then draws as the fallback mark.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform {

class GuiFonts {
 public:
  // Builds the first atlas into `atlas` with the skin's size.
  GuiFonts(ImFontAtlas& atlas, int defaultSize);

  // The font to draw text of `size` pixels (and weight) with.
  ImFont* font(int size, bool bold);
  // Asks for the code points of `text` that `font` lacks.
  void wantGlyphs(const ImFont* font, std::string_view text);
  // True when sizes or glyphs were asked for since the last build.
  bool needsRebuild() const { return !m_wantedKeys.empty() || m_wantedGlyphs; }
  // Rebuilds the atlas with everything asked for so far. Not between NewFrame and Render.
  // The caller uploads the atlas texture again.
  void rebuild();
  // Fonts baked so far (sizes and weights).
  std::size_t bakedCount() const { return m_baked.size(); }

  // The most fonts baked at once; sizes beyond it draw with the nearest baked one.
  static constexpr std::size_t kMaxFonts = 24;

 private:
  struct Key {
    int size;
    bool bold;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Baked {
    Key key;
    ImFont* font;
  };
  void build();

  ImFontAtlas& m_atlas;
  int m_defaultSize;
  std::vector<Baked> m_baked;
  std::vector<Key> m_wantedKeys;
  bool m_wantedGlyphs = false;
  std::unordered_set<ImWchar> m_asked;  // code points beyond the base ranges, asked for once
  ImVector<ImWchar> m_ranges;           // kept alive while the atlas uses them
};

}  // namespace platform
