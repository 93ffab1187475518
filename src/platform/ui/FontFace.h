// One font face through FreeType, with a cache of rendered glyphs per pixel size.
// The UI's font is the build setting platform::build::kCjkFont (the update screen's texts are
// Chinese); FontFace::ui() opens it once. Safe from any thread (one lock per face).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class FontFace {
 public:
  struct Glyph {
    int width = 0;   // coverage mask size in pixels
    int height = 0;
    int left = 0;    // from the pen position to the mask's left edge
    int top = 0;     // from the baseline up to the mask's top edge
    float advance = 0;  // pen advance in pixels
    bool missing = false;  // the face has no glyph for the code point (a box is drawn)
    std::vector<std::uint8_t> coverage;  // width * height bytes, rows top to bottom
  };
  struct Metrics {
    float ascender = 0;   // baseline to the top of the line, pixels
    float descender = 0;  // baseline to the bottom of the line, pixels (positive)
    float lineHeight = 0;
  };

  // Opens face `faceIndex` of the file at `path` (a .ttc holds several). Throws
  // std::runtime_error when FreeType cannot open it.
  explicit FontFace(const std::string& path, int faceIndex = 0);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The UI font (kCjkFont), opened at first use; null when it cannot be opened (logged once).
  static FontFace* ui();

  // The rendered glyph of `codePoint` at `pixelSize` (clamped to 1..512). The reference
  // stays valid for the face's life.
  const Glyph& glyph(char32_t codePoint, int pixelSize);
  Metrics metrics(int pixelSize);
  // True when the face maps the code point to a real glyph.
  bool hasGlyph(char32_t codePoint);
  const std::string& familyName() const { return m_family; }

 private:
  void setSize(int pixelSize);  // under m_mutex
  struct Library;
  std::mutex m_mutex;
  std::shared_ptr<Library> m_library;
  void* m_face = nullptr;  // FT_Face, kept opaque so users do not need FreeType's headers
  int m_currentSize = 0;
  std::string m_family;
  std::unordered_map<std::uint64_t, Glyph> m_glyphs;
};

}  // namespace platform
