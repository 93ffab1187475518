#include "sdk/LoginTokenMask.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace Game {

namespace {

constexpr std::string_view kMask = "***";
constexpr std::size_t kShownFrom = 8;  // values shorter than this are masked whole

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool namesToken(std::string_view name) {
  constexpr std::string_view kWord = "token";
  if (name.size() < kWord.size()) return false;
  for (std::size_t i = 0; i + kWord.size() <= name.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < kWord.size() && same; ++k) {
      char c = name[i + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == kWord[k];
    }
    if (same) return true;
  }
  return false;
}

// Starts of the UTF-8 characters of `value` (continuation bytes are not starts).
std::size_t characterCount(std::string_view value) {
  std::size_t count = 0;
  for (char c : value) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// The byte offset of character `index` of `value`.
std::size_t offsetOfCharacter(std::string_view value, std::size_t index) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80) {
      if (seen == index) return i;
      ++seen;
    }
  }
  return value.size();
}

void appendMasked(std::string& out, std::string_view value) {
  const std::size_t count = characterCount(value);
  if (count < kShownFrom) {
    out += kMask;
    return;
  }
  out += value.substr(0, offsetOfCharacter(value, 2));
  out += kMask;
  out += value.substr(offsetOfCharacter(value, count - 2));
}

bool isQuote(char c) { return c == '"' || c == '\\'; }

// A bare value ends at a space or at a separator of JSON, of a query or of a list.
bool endsBareValue(char c) {
  return isSpace(c) || c == ',' || c == '}' || c == ']' || c == '&' || c == ';' || isQuote(c);
}

}  // namespace

std::string MaskLoginToken(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (!isNameChar(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < n && isNameChar(text[end])) ++end;
    out += text.substr(i, end - i);
    const bool tokenName = namesToken(text.substr(i, end - i));
    i = end;
    if (!tokenName) continue;

    // The name's closing quote (escaped too, in JSON held inside a string), spaces, then ':' or '='.
    std::size_t j = end;
    while (j < n && (isQuote(text[j]) || isSpace(text[j]))) ++j;
    if (j >= n || (text[j] != ':' && text[j] != '=')) continue;
    ++j;
    while (j < n && isSpace(text[j])) ++j;
    // The value's opening quote, if any. A plain one opens a JSON text, which ends at the next
    // quote not escaped; an escaped one (JSON held in a string, at any depth) ends at the same
    // escaped quote. A bare value ends at the next separator.
    std::size_t slashes = 0;
    while (j + slashes < n && text[j + slashes] == '\\') ++slashes;
    const bool quoted = j + slashes < n && text[j + slashes] == '"';
    if (quoted) j += slashes + 1;
    out += text.substr(end, j - end);
    std::size_t valueEnd = j;
    if (quoted && slashes > 0) {
      const std::string closing = std::string(slashes, '\\') + '"';
      valueEnd = std::min(text.find(closing, j), n);
    } else if (quoted) {
      while (valueEnd < n && text[valueEnd] != '"') valueEnd += text[valueEnd] == '\\' ? std::size_t{2} : std::size_t{1};
      valueEnd = std::min(valueEnd, n);
    } else {
      while (valueEnd < n && !endsBareValue(text[valueEnd])) ++valueEnd;
    }
    appendMasked(out, text.substr(j, valueEnd - j));
    i = valueEnd;
  }
  return out;
}

}  // namespace Game
