#include "network/TcpText.h"

namespace Game::TcpText {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool inRange(std::uint8_t b, std::uint8_t low, std::uint8_t high) { return b >= low && b <= high; }

// How many bytes the sequence led by `lead` takes, and the range its second byte must fall in
// (the later ones are 80..BF); 0 for a byte that leads nothing.
struct Lead {
  std::size_t length;
  std::uint8_t low;
  std::uint8_t high;
};

Lead leadOf(std::uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (inRange(lead, 0xC2, 0xDF)) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (inRange(lead, 0xE1, 0xEF)) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (inRange(lead, 0xF1, 0xF3)) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing beyond U+10FFFF
  return {0, 0, 0};
}

// The code point that ends `text` (valid UTF-8) and how many bytes it takes.
char32_t lastCodePoint(const std::string& text, std::size_t& bytes) {
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
  bytes = text.size() - start;
  const auto lead = static_cast<std::uint8_t>(text[start]);
  char32_t c = bytes == 1 ? lead : bytes == 2 ? (lead & 0x1F) : bytes == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (std::size_t i = start + 1; i < text.size(); ++i) c = (c << 6) | (static_cast<std::uint8_t>(text[i]) & 0x3F);
  return c;
}

}  // namespace

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string decodeReceived(const std::uint8_t* data, std::size_t size) {
  std::string text;
  text.reserve(size);
  std::size_t i = 0;
  while (i < size) {
    const Lead lead = leadOf(data[i]);
    if (lead.length == 0) {
      text += kReplacement;
      ++i;
      continue;
    }
    std::size_t k = 1;
    while (k < lead.length && i + k < size &&
           (k == 1 ? inRange(data[i + k], lead.low, lead.high) : inRange(data[i + k], 0x80, 0xBF))) {
      ++k;
    }
    if (k < lead.length) {  // cut short: the valid start reads as one U+FFFD, the next byte starts anew
      text += kReplacement;
      i += k;
      continue;
    }
    text.append(reinterpret_cast<const char*>(data + i), lead.length);
    i += lead.length;
  }
  while (!text.empty()) {
    std::size_t bytes = 0;
    if (!isWhiteSpace(lastCodePoint(text, bytes))) break;
    text.resize(text.size() - bytes);
  }
  return text;
}

}  // namespace Game::TcpText
