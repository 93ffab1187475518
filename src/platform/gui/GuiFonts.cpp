/*
 * Bakes the GUI's fonts into the atlas and collects requests for what is not baked yet. While
 * texts are drawn, font() and wantGlyphs() only note missing sizes and code points; build() later
 * bakes old and new requests together. Each build clears the atlas, so font pointers from before
 * it must not be kept. If the face cannot be read or built, the same sizes are made from Dear
 * ImGui's built-in font.
 */
#include "platform/gui/GuiFonts.h"

#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/PlatformSettings.h"

namespace platform {
namespace {

// Latin letters, general punctuation, CJK punctuation and full-width forms: baked from the start.
constexpr ImWchar kBaseRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x3000, 0x303F, 0xFF00, 0xFFEF, 0};

// Walks the list as inclusive first/last pairs up to the closing 0: 0x00E9 lies in the first pair,
// 0x4E00 in none.
bool inBaseRanges(unsigned c) {
  for (const ImWchar* r = kBaseRanges; r[0] != 0; r += 2) {
    if (c >= r[0] && c <= r[1]) return true;
  }
  return false;
}

// The face's bytes, read once for the process; empty when the file cannot be read.
std::vector<unsigned char>& fontBytes() {
  static std::vector<unsigned char> bytes;
  static std::once_flag once;
  // The bytes stay in a static vector because the atlas reads them in place, and a failed read is
  // neither retried nor logged again.
  std::call_once(once, [] {
    std::ifstream file(platform::build::kCjkFont, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    if (bytes.empty()) {
      Log::write(LogLevel::Warning,
                 std::string("GUI font ") + platform::build::kCjkFont + " cannot be read; texts draw with the built-in font");
    }
  });
  return bytes;
}

}  // namespace

GuiFonts::GuiFonts(ImFontAtlas& atlas, int defaultSize) : m_atlas(atlas), m_defaultSize(defaultSize) {
  // Seeds the request list so that the first build has a font to bake.
  m_wantedKeys.push_back({defaultSize, false});
  build();
}

ImFont* GuiFonts::font(int size, bool bold) {
  size = std::clamp(size, 6, 160);
  const Key key{size, bold};
  const Baked* nearest = nullptr;
  int nearestScore = 0;
  for (const Baked& baked : m_baked) {
    if (baked.key == key) return baked.font;
    // One pixel of size weighs more than the wrong weight: for 20 bold, a baked 18 bold scores 4
    // and a 21 regular scores 3, so the 21 is used.
    const int score = std::abs(baked.key.size - size) * 2 + (baked.key.bold != bold ? 1 : 0);
    if (!nearest || score < nearestScore) {
      nearest = &baked;
      nearestScore = score;
    }
  }
  // Counts baked and requested fonts together, so one rebuild cannot pass kMaxFonts; the search
  // stops repeated texts from queuing the same key twice.
  if (m_baked.size() + m_wantedKeys.size() < kMaxFonts &&
      std::find(m_wantedKeys.begin(), m_wantedKeys.end(), key) == m_wantedKeys.end()) {
    m_wantedKeys.push_back(key);
  }
  return nearest ? nearest->font : m_atlas.Fonts[0];
}

void GuiFonts::wantGlyphs(const ImFont* font, std::string_view text) {
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte < 0x80) {
      ++at;
      continue;
    }
    unsigned int c = 0;
    const int length = ImTextCharFromUtf8(&c, at, end);
    // Moves on by at least one byte, so malformed UTF-8 cannot stall the loop.
    at += length > 0 ? length : 1;
    // Code points above 0xFFFF are skipped because they do not fit a 16-bit ImWchar.
    if (c > 0xFFFF || inBaseRanges(c)) continue;
    const auto glyph = static_cast<ImWchar>(c);
    if (font->FindGlyphNoFallback(glyph) != nullptr) continue;
    // Only a first request triggers a rebuild; otherwise a glyph the face lacks would rebuild the
    // atlas after every frame that shows it.
    if (m_asked.insert(glyph).second) m_wantedGlyphs = true;
  }
}

void GuiFonts::rebuild() {
  if (!needsRebuild()) return;
  build();
}

void GuiFonts::build() {
  std::vector<Key> keys;
  // Gathers the baked keys before the list is cleared, so earlier sizes survive the rebuild.
  for (const Baked& baked : m_baked) keys.push_back(baked.key);
  for (const Key& key : m_wantedKeys) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  m_wantedKeys.clear();
  m_wantedGlyphs = false;

  ImFontGlyphRangesBuilder ranges;
  ranges.AddRanges(kBaseRanges);
  // m_asked is never emptied, so each build again includes the glyphs requested before.
  for (ImWchar c : m_asked) ranges.AddChar(c);
  m_ranges.clear();
  ranges.BuildRanges(&m_ranges);

  m_atlas.Clear();
  m_baked.clear();
  m_atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  auto& bytes = fontBytes();
  for (const Key& key : keys) {
    ImFontConfig config;
    // The static vector owns the bytes and every size shares them; an owning atlas would free them
    // on Clear().
    config.FontDataOwnedByAtlas = false;
    config.FontNo = 0;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    config.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting | (key.bold ? ImGuiFreeTypeBuilderFlags_Bold : 0);
    ImFont* made = nullptr;
    if (!bytes.empty()) {
      made = m_atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), static_cast<float>(key.size),
                                          &config, m_ranges.Data);
    } else {
      config.SizePixels = static_cast<float>(key.size);
      made = m_atlas.AddFontDefault(&config);
    }
    m_baked.push_back({key, made});
  }
  if (!m_atlas.Build()) {
    // A face FreeType cannot read: fall back to the built-in font at the same sizes.
    Log::write(LogLevel::Warning, "GUI font atlas could not be built; texts draw with the built-in font");
    // Clearing frees the fonts just added, so each entry gets a new pointer under its old key and
    // font() still finds exact matches.
    m_atlas.Clear();
    for (Baked& baked : m_baked) {
      ImFontConfig config;
      config.SizePixels = static_cast<float>(baked.key.size);
      baked.font = m_atlas.AddFontDefault(&config);
    }
    m_atlas.Build();
  }
}

}  // namespace platform
