// Standard Base64 (RFC 4648 alphabet, "=" padding). Decoding is strict: a character outside
// the alphabet, a length that is not a multiple of 4, or "=" anywhere but the last one or two
// places is a Base64Error. Spaces, tabs and line breaks between characters are skipped.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Base64Error : public std::invalid_argument {
 public:
  explicit Base64Error(const std::string& message) : std::invalid_argument(message) {}
};

class Base64 {
 public:
  // Base64 text of `bytes`, padded to a multiple of 4 characters.
  static std::string encode(std::span<const std::uint8_t> bytes);
  // Bytes of `text`. Throws Base64Error when it is not valid Base64.
  static std::vector<std::uint8_t> decode(std::string_view text);
};

}  // namespace platform
