/*
 * Works in one forward pass where the lead byte fixes the sequence length, its payload bits and
 * the smallest code point that length may carry.
 */
#include "platform/ui/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace platform {

std::u32string decodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    // Folds in six bits per continuation byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (; k < length && i + k < n && (bytes[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
    // `minimum` rejects overlong forms: C0 80 decodes to 0, below 0x80, and gives one replacement
    // for both bytes. k is at least 1, so the loop moves on.
    if (k < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      i += k;  // resume at the first byte that did not belong
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

}  // namespace platform
