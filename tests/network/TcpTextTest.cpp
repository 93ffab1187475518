// Received text fields: UTF-8 with malformed bytes read as U+FFFD, trailing Unicode white space
// removed, NUL and leading white space kept.
#include <gtest/gtest.h>

#include <string>

#include "network/TcpText.h"

namespace {

// The size is passed along with the pointer, so NUL bytes inside the text reach the decoder
// instead of ending it.
std::string decode(const std::string& bytes) {
  return Game::TcpText::decodeReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(TcpTextTest, TrailingWhiteSpaceGoesLeadingWhiteSpaceAndNulStay) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // The NUL cases give their length of 4 explicitly, because a string built from the bare literal
  // would stop at the first NUL. A NUL is not white space, so it also shields a space before it
  // from trimming.
  const Case cases[] = {
      {"spaces, tab, CR, LF", "name  \t\r\n", "name"},
      {"leading kept", "  name", "  name"},
      {"no-break space and ideographic space", "名前\u00A0\u3000", "名前"},
      {"other Unicode spaces", "a\u2003\u2028\u205F\u0085\u1680", "a"},
      {"trailing NUL stays", std::string("ab\0\0", 4), std::string("ab\0\0", 4)},
      {"white space before a NUL stays", std::string("ab \0", 4), std::string("ab \0", 4)},
      {"only white space", " \t\u3000", ""},
      {"zero-width space is no white space", "a\u200B", "a\u200B"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

TEST(TcpTextTest, MalformedUtf8ReadsAsReplacementCharacters) {
  const std::string r = "\uFFFD";
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // A cut sequence that began validly counts once: E6 97 before "z" gives one U+FFFD. Where the
  // second byte can never follow the lead, each byte counts alone: ED A0 80 gives three and F4 90
  // 80 80 four. The last case shows that trimming stops at a replacement character.
  const Case cases[] = {
      {"valid multibyte passes", "h\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
       "h\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
      {"stray continuation byte", "a\x80z", "a" + r + "z"},
      {"overlong lead", "\xC0\xAF", r + r},
      {"sequence cut by a plain byte", "\xE6\x97z", r + "z"},
      {"sequence cut by the end", "ok\xF0\x9F\x98", "ok" + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"bytes that lead nothing", "\xF5\xFF", r + r},
      {"replacement then trailing space trimmed", "a\x80  ", "a" + r},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

}  // namespace
