/*
 * Lower-cases asset paths so that spellings differing only in case give the same string. ASCII
 * bytes are mapped directly; other sequences are decoded to a code point, mapped by the C library
 * and encoded again. A byte that does not decode is copied and the scan moves on by one, so every
 * input yields a result. The output may differ in byte length from the input, so offsets into one
 * do not hold for the other.
 */
#include "platform/bundles/AssetPath.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace platform {
namespace {

// glibc's C.UTF-8 locale carries the Unicode simple case mappings; a private locale object
// keeps the result independent of the process's global locale.
locale_t utf8Locale() {
  // Created once on first use and kept for the life of the process. newlocale returns null when
  // the locale is unavailable, and lowerAssetPath then leaves non-ASCII characters unchanged.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

// Decodes one UTF-8 sequence at `pos`; returns its length, or 0 when it is not well formed.
std::size_t decode(std::string_view text, std::size_t pos, char32_t& out) {
  // `pos` must lie inside the text, since the lead byte is read unchecked. `out` is written only
  // on success.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  // For the bytes C3 89, the lead gives 3 and the next byte adds 9: (3 << 6) | 9 is U+00C9.
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  // Indexed by sequence length, this refuses overlong forms: C0 AF would decode to 2F, a slash,
  // but 2F is below the 0x80 minimum for two bytes. Surrogates are refused as well.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return length;
}

void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string lowerAssetPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  const locale_t locale = utf8Locale();
  for (std::size_t pos = 0; pos < path.size();) {
    const char c = path[pos];
    if (static_cast<std::uint8_t>(c) < 0x80) {
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      ++pos;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = decode(path, pos, cp);
    if (length == 0) {
      // Only one byte is kept, and the next is tried as a new start: E9 41 gives E9 61, so the
      // letter after a stray byte is still lowered.
      out += c;
      ++pos;
      continue;
    }
    const char32_t lower =
        locale != static_cast<locale_t>(nullptr) ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale)) : cp;
    encode(lower, out);
    pos += length;
  }
  return out;
}

}  // namespace platform
