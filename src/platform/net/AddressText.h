// Reading addresses: the scheme and host of a URL are compared without regard to case.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::net {

// True when `text` starts with `lowerPrefix` (given in lower case), ASCII letters of `text`
// compared in either case.
inline bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

}  // namespace platform::net
