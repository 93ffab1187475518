/*
 * Loads one font face through FreeType and turns code points into coverage masks kept in a map. A
 * glyph request clamps the size, takes the lock and looks in the map; only a miss sets the face's
 * size, loads and renders. The face's size and glyph slot are shared state, so the lock covers the
 * whole request and the result is copied out.
 */
#include "platform/ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/PlatformSettings.h"

namespace platform {

struct FontFace::Library {
  FT_Library handle = nullptr;
  Library() {
    if (FT_Init_FreeType(&handle) != 0) throw std::runtime_error("FreeType: cannot initialise");
  }
  ~Library() { FT_Done_FreeType(handle); }
};

namespace {
int clampSize(int pixelSize) { return std::clamp(pixelSize, 1, 512); }
FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }
}  // namespace

// A throw here leaves no face to close; m_library, already built, releases FreeType itself.
FontFace::FontFace(const std::string& path, int faceIndex) : m_library(std::make_shared<Library>()) {
  FT_Face face = nullptr;
  if (FT_New_Face(m_library->handle, path.c_str(), faceIndex, &face) != 0) {
    throw std::runtime_error("FreeType: cannot open font " + path);
  }
  m_face = face;
  m_family = face->family_name ? face->family_name : "";
}

FontFace::~FontFace() {
  // Closed in the body, before the members go, because the library that owns the face must still
  // be alive.
  if (m_face) FT_Done_Face(asFace(m_face));
}

FontFace* FontFace::ui() {
  // The initialiser runs once; a failed open stays null and is not retried.
  static std::unique_ptr<FontFace> font = [] {
    try {
      return std::make_unique<FontFace>(platform::build::kCjkFont);
    } catch (const std::exception& e) {
      Log::write(LogLevel::Error, std::string("UI font unavailable, texts are not drawn: ") + e.what());
      return std::unique_ptr<FontFace>();
    }
  }();
  return font.get();
}

void FontFace::setSize(int pixelSize) {
  if (m_currentSize == pixelSize) return;
  FT_Set_Pixel_Sizes(asFace(m_face), 0, static_cast<FT_UInt>(pixelSize));
  m_currentSize = pixelSize;
}

FontFace::Metrics FontFace::metrics(int pixelSize) {
  pixelSize = clampSize(pixelSize);
  std::lock_guard lock(m_mutex);
  setSize(pixelSize);
  const FT_Size_Metrics& m = asFace(m_face)->size->metrics;
  Metrics out;
  // FreeType gives these in 1/64 pixel, so 832 becomes 13. Its descender is negative below the
  // baseline, hence the sign flip.
  out.ascender = static_cast<float>(m.ascender) / 64.0f;
  out.descender = static_cast<float>(-m.descender) / 64.0f;
  out.lineHeight = static_cast<float>(m.height) / 64.0f;
  return out;
}

bool FontFace::hasGlyph(char32_t codePoint) {
  std::lock_guard lock(m_mutex);
  return FT_Get_Char_Index(asFace(m_face), codePoint) != 0;
}

const FontFace::Glyph& FontFace::glyph(char32_t codePoint, int pixelSize) {
  pixelSize = clampSize(pixelSize);
  // Size in the high half, code point in the low, so one character at two sizes gets two entries.
  const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
  std::lock_guard lock(m_mutex);
  if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;

  Glyph g;
  setSize(pixelSize);
  FT_Face face = asFace(m_face);
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  g.missing = index == 0;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer) {
      g.width = static_cast<int>(bitmap.width);
      g.height = static_cast<int>(bitmap.rows);
      g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
      for (int row = 0; row < g.height; ++row) {
        // Rows are pitch bytes apart, which can differ from the width; the copy packs them
        // tightly.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(row) * g.width);
      }
    }
  } else {
    g.missing = true;
    g.advance = static_cast<float>(pixelSize) / 2.0f;
  }
  // Failed glyphs are stored too. Growing the map does not move its elements, so references handed
  // out earlier hold.
  return m_glyphs.emplace(key, std::move(g)).first->second;
}

}  // namespace platform
