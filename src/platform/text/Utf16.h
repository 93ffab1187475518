// Conversions between the UTF-8 text the tree uses everywhere and UTF-16, the encoding some
// peers store text in (two bytes per code unit, little-endian on the wire). Nothing here
// throws on bad input: a sequence that does not decode becomes U+FFFD, so a damaged input
// gives readable text of bounded size and never reads past its buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utf16 {

// The replacement character every undecodable sequence turns into.
inline constexpr char16_t kReplacement = u'\uFFFD';

// UTF-16 code units of UTF-8 text (invalid, overlong or surrogate sequences become U+FFFD).
std::u16string fromUtf8(std::string_view text);
// UTF-8 text of UTF-16 code units (a lone surrogate becomes U+FFFD).
std::string toUtf8(std::u16string_view units);

// The code units as bytes, low byte first.
std::vector<std::uint8_t> toLittleEndian(std::u16string_view units);
// UTF-8 text of little-endian UTF-16 bytes; a trailing odd byte becomes U+FFFD.
std::string fromLittleEndian(std::span<const std::uint8_t> bytes);

}  // namespace platform::utf16
