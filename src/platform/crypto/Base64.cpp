#include "platform/crypto/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kBad = -1;

constexpr std::array<std::int8_t, 256> makeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& v : table) v = kBad;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = kSkip;
  return table;
}
constexpr auto kTable = makeTable();

[[noreturn]] void invalid(const char* why) { throw Base64Error(std::string("The input is not valid Base64: ") + why + "."); }

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[(v >> 18) & 63];
    text += kAlphabet[(v >> 12) & 63];
    text += kAlphabet[(v >> 6) & 63];
    text += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    text += kAlphabet[(v >> 18) & 63];
    text += kAlphabet[(v >> 12) & 63];
    text += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::vector<std::uint8_t> Base64::decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t quad = 0;
  int inQuad = 0;     // symbols in the current group of four
  int padding = 0;    // "=" seen so far (only at the very end)
  for (char c : text) {
    const std::int8_t v = kTable[static_cast<unsigned char>(c)];
    if (v == kSkip) continue;
    if (c == '=') {
      if (inQuad < 2) invalid("misplaced padding");
      ++padding;
      ++inQuad;
      if (padding > 2) invalid("too much padding");
    } else {
      if (v == kBad) invalid("a character outside the alphabet");
      if (padding > 0) invalid("data after padding");
      quad = (quad << 6) | static_cast<std::uint32_t>(v);
      ++inQuad;
    }
    if (inQuad == 4) {
      quad <<= 6 * padding;
      out.push_back(static_cast<std::uint8_t>(quad >> 16));
      if (padding < 2) out.push_back(static_cast<std::uint8_t>(quad >> 8));
      if (padding < 1) out.push_back(static_cast<std::uint8_t>(quad));
      quad = 0;
      inQuad = 0;
      if (padding > 0) padding = 3;  // nothing may follow a padded group
    }
  }
  if (inQuad != 0) invalid("a length that is not a multiple of four");
  return out;
}

}  // namespace platform
