#include "platform/crypto/Des.h"

#include <gtest/gtest.h>

#include "platform_crypto/Hex.h"

using namespace platform;
using crypto_test::bytesOf;
using crypto_test::fromHex;
using crypto_test::toHex;

namespace {
// "key1" as UTF-16LE, the legacy format's key and vector at once.
const auto kKey = fromHex("6b00650079003100");
}  // namespace

TEST(Des, KnownAnswerFromOpensslEnc) {
  // printf 'Legacy!text' | openssl enc -des-cbc -provider legacy -provider default -K <key> -iv <key>
  EXPECT_EQ(toHex(Des::encryptCbc(bytesOf("Legacy!text"), kKey, kKey)), "12a59c208dd67b3b74313ba0db97329d");
  EXPECT_EQ(Des::decryptCbc(fromHex("12a59c208dd67b3b74313ba0db97329d"), kKey, kKey), bytesOf("Legacy!text"));
}

TEST(Des, RoundTripsAroundTheBlockSize) {
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 64u, 1000u}) {
    std::vector<std::uint8_t> plain(n, static_cast<std::uint8_t>(n));
    const auto cipher = Des::encryptCbc(plain, kKey, kKey);
    EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8);
    EXPECT_EQ(Des::decryptCbc(cipher, kKey, kKey), plain);
  }
}

TEST(Des, BadInputsRaise) {
  const auto data = bytesOf("12345678");
  EXPECT_THROW(Des::encryptCbc(data, fromHex("6b006500790031"), kKey), CryptoError);      // 7-byte key
  EXPECT_THROW(Des::encryptCbc(data, fromHex("6b00650079003100aa"), kKey), CryptoError);  // 9-byte key
  EXPECT_THROW(Des::encryptCbc(data, kKey, fromHex("00")), CryptoError);
  EXPECT_THROW(Des::decryptCbc(bytesOf("1234567"), kKey, kKey), CryptoError);             // partial block
  EXPECT_THROW(Des::decryptCbc({}, kKey, kKey), CryptoError);
  const auto cipher = Des::encryptCbc(data, kKey, kKey);
  EXPECT_THROW(Des::decryptCbc(cipher, fromHex("0102030405060708"), kKey), CryptoError);  // padding fails
}
