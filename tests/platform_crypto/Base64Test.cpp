/*
 * Checks Base64 in both directions against the standard's vectors and by round trips, then pins
 * down how strict decoding is: whitespace is skipped, while wrong padding or foreign characters
 * raise Base64Error.
 */
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include "platform_crypto/Hex.h"

using namespace platform;
using crypto_test::bytesOf;

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, text] : vectors) {
    EXPECT_EQ(Base64::encode(bytesOf(plain)), text);
    EXPECT_EQ(Base64::decode(text), bytesOf(plain));
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
  // 37 leaves remainder 1 when divided by 3, so successive lengths go through all three endings:
  // no padding, two signs, one sign.
  for (std::size_t n = 0; n <= all.size(); n += 37) {
    std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
    EXPECT_EQ(Base64::decode(Base64::encode(part)), part);
  }
  // '+' is 62 and '/' is 63, so the bits 111110 111111 111110 111111 regroup into FB FF BF.
  EXPECT_EQ(Base64::decode("+/+/"), (std::vector<std::uint8_t>{0xFB, 0xFF, 0xBF}));
}

TEST(Base64, LineBreaksAndSpacesAreSkipped) {
  EXPECT_EQ(Base64::decode(" Zm9v\r\nYmFy\t"), bytesOf("foobar"));
  EXPECT_EQ(Base64::decode("Zg==\n"), bytesOf("f"));
}

TEST(Base64, InvalidTextRaises) {
  // Covers missing or misplaced padding, text after the padding, the URL-safe '-' and '_', and a
  // byte above 127.
  for (const char* bad : {"Zg", "Zg=", "Zm9vY", "Z===", "=Zg=", "Zg==Zg==", "Zm9v!", "Zm-v", "Zm_v", "Zg=a",
                          "Zm9v\x80", "Zg== =", "===="}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Base64::decode(bad), Base64Error);
  }
  // The explicit length keeps the zero byte in the text; a plain C string would end there and
  // decode as valid "Zm9v".
  EXPECT_THROW(Base64::decode(std::string_view("Zm9v\0AAA", 8)), Base64Error);
}
