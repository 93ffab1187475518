/*
 * Checks AES against published vectors, then by round trips over modes, paddings and key sizes,
 * and finally by feeding it arguments and padding it has to refuse. The known answers fix the
 * exact bytes, which a round trip alone cannot do, because two matching mistakes would cancel out.
 * The other tests build keys, vectors and messages with sequence(), and carries() tells the round
 * trip which combinations are valid. Decrypting with padding None is the tool for looking at raw
 * padding, and encrypting with None the one for forging it.
 */
#include "platform/crypto/Aes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

#include "platform_crypto/Hex.h"

using namespace platform;
using crypto_test::bytesOf;
using crypto_test::fromHex;
using crypto_test::toHex;

namespace {

// One message with its expected ciphertext, as lower-case hex because toHex writes lower case and
// the comparison is textual. The name appears in the trace when a row fails.
struct KnownAnswer {
  const char* name;
  CipherMode mode;
  PaddingMode padding;
  const char* keyHex;
  const char* ivHex;
  const char* plainHex;
  const char* cipherHex;
};

// FIPS-197 appendix C, SP 800-38A F.2/F.3/F.4, RFC 3962 (CBC with ciphertext stealing), and
// PKCS7 messages produced by `openssl enc -aes-*-ecb`.
const KnownAnswer kKnownAnswers[] = {
    {"fips197_128", CipherMode::ECB, PaddingMode::None, "000102030405060708090a0b0c0d0e0f", "",
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"fips197_192", CipherMode::ECB, PaddingMode::None, "000102030405060708090a0b0c0d0e0f1011121314151617", "",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"fips197_256", CipherMode::ECB, PaddingMode::None,
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "", "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089"},
    {"sp800_38a_cbc", CipherMode::CBC, PaddingMode::None, "2b7e151628aed2a6abf7158809cf4f3c",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
    {"sp800_38a_cfb128", CipherMode::CFB, PaddingMode::None, "2b7e151628aed2a6abf7158809cf4f3c",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"},
    {"sp800_38a_ofb", CipherMode::OFB, PaddingMode::None, "2b7e151628aed2a6abf7158809cf4f3c",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"},
    {"rfc3962_cts_17", CipherMode::CTS, PaddingMode::None, "636869636b656e207465726979616b69",
     "00000000000000000000000000000000", "4920776f756c64206c696b652074686520",
     "c6353568f2bf8cb4d8a580362da7ff7f97"},
    {"rfc3962_cts_32", CipherMode::CTS, PaddingMode::None, "636869636b656e207465726979616b69",
     "00000000000000000000000000000000", "4920776f756c64206c696b65207468652047656e6572616c2047617527732043",
     "39312523a78662d5be7fcbcc98ebf5a897687268d6ecccc0c07b25e25ecfe584"},
    // "Hello, Vexil!" under the text keys "VexilModuleKey16", "0123456789abcdef01234567", "0123456789abcdef" x 2.
    {"openssl_ecb_pkcs7_128", CipherMode::ECB, PaddingMode::PKCS7, "566578696c4d6f64756c654b65793136", "",
     "48656c6c6f2c20566578696c21", "abca2485a46614566740b4f1aa93e3f5"},
    {"openssl_ecb_pkcs7_192", CipherMode::ECB, PaddingMode::PKCS7, "303132333435363738396162636465663031323334353637",
     "", "48656c6c6f2c20566578696c21", "33648b76ba46ebc230a0a7c42484fdc6"},
    {"openssl_ecb_pkcs7_256", CipherMode::ECB, PaddingMode::PKCS7,
     "3031323334353637383961626364656630313233343536373839616263646566", "", "48656c6c6f2c20566578696c21",
     "7c61d540ed46d805412fae043e1c9422"},
    // A whole block gains a whole block of padding; the empty message is one block of it.
    {"openssl_ecb_pkcs7_block", CipherMode::ECB, PaddingMode::PKCS7, "566578696c4d6f64756c654b65793136", "",
     "5369787465656e2062797465206d7367", "e1f9ef5b6eed96fe12035915d5a0a3057ac307a7fcc2c9e58bf331a9c38abe52"},
    {"openssl_ecb_pkcs7_empty", CipherMode::ECB, PaddingMode::PKCS7, "2b7e151628aed2a6abf7158809cf4f3c", "", "",
     "a254be88e037ddd9d79fb6411c3f9df8"},
};

}  // namespace

TEST(Aes, KnownAnswers) {
  for (const auto& v : kKnownAnswers) {
    SCOPED_TRACE(v.name);
    const auto key = fromHex(v.keyHex);
    const auto iv = fromHex(v.ivHex);
    const auto plain = fromHex(v.plainHex);
    // Both directions are checked against the table, not against each other, so a failure shows
    // which one is wrong.
    EXPECT_EQ(toHex(Aes::encrypt(plain, key, v.mode, v.padding, iv)), v.cipherHex);
    EXPECT_EQ(Aes::decrypt(fromHex(v.cipherHex), key, v.mode, v.padding, iv), plain);
  }
}

namespace {
constexpr CipherMode kModes[] = {CipherMode::CBC, CipherMode::ECB, CipherMode::OFB, CipherMode::CFB, CipherMode::CTS};
constexpr PaddingMode kPaddings[] = {PaddingMode::None, PaddingMode::PKCS7, PaddingMode::Zeros, PaddingMode::ANSIX923,
                                     PaddingMode::ISO10126};

// Counts up from 1, so no byte is zero for the lengths used here. That lets the zero-padding test
// tell message from filler.
std::vector<std::uint8_t> sequence(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  std::iota(v.begin(), v.end(), std::uint8_t{1});
  return v;
}

// Whether (mode, padding) can carry a message of `size` bytes at all.
bool carries(CipherMode mode, PaddingMode padding, std::size_t size) {
  // Zero padding adds nothing to an empty message, so CTS would be left without a block. From one
  // byte on, the padding fills a block: 1 becomes 16.
  if (mode == CipherMode::CTS && padding == PaddingMode::Zeros) return size > 0;  // nothing to steal from
  // The other paddings add at least one byte and end on a block boundary, so any size fits, the
  // empty message included.
  if (padding != PaddingMode::None) return true;
  // Without padding these two work on whole blocks: 16 and 32 pass, 17 and 100 are skipped.
  if (mode == CipherMode::ECB || mode == CipherMode::CBC) return size % 16 == 0;
  // Stealing needs one full block to borrow from, so 15 is out while 17 is fine.
  if (mode == CipherMode::CTS) return size >= 16;
  // What remains is OFB and CFB without padding, which act as stream modes and take any length.
  return true;
}
}  // namespace

// Every mode, padding and key size, at sizes around the block boundaries.
TEST(Aes, RoundTripsEveryModePaddingAndKeySize) {
  // The same vector goes to every mode, ECB included, so a vector that ECB has no use for must not
  // be an error.
  const std::vector<std::uint8_t> iv = sequence(16);
  for (std::size_t keySize : {16u, 24u, 32u}) {
    const auto key = sequence(keySize);
    for (CipherMode mode : kModes) {
      for (PaddingMode padding : kPaddings) {
        // The sizes sit just below, on and just above one and two blocks, plus the empty message
        // and a longer one that ends inside a block.
        for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
          if (!carries(mode, padding, size)) continue;
          SCOPED_TRACE(std::string(toString(mode)) + "/" + std::string(toString(padding)) + " key " +
                       std::to_string(keySize) + " size " + std::to_string(size));
          const auto plain = sequence(size);
          const auto cipher = Aes::encrypt(plain, key, mode, padding, iv);
          auto back = Aes::decrypt(cipher, key, mode, padding, iv);
          if (padding == PaddingMode::Zeros) {
            // Zero padding cannot be told from data: it stays.
            ASSERT_GE(back.size(), plain.size());
            EXPECT_TRUE(std::all_of(back.begin() + static_cast<long>(plain.size()), back.end(),
                                    [](std::uint8_t b) { return b == 0; }));
            // Cut the checked zeros off so that the comparison below works for every padding. With
            // 17 bytes, 32 come back and the last 15 are dropped.
            back.resize(plain.size());
          }
          EXPECT_EQ(back, plain);
        }
      }
    }
  }
}

// PKCS7, ANSI X9.23 and ISO 10126 always add something, giving (n / 16 + 1) * 16, so 16 bytes
// become 32. Zero padding merely rounds up, so 16 stays 16 and 0 stays 0.
TEST(Aes, CiphertextSizeFollowsPadding) {
  const auto key = sequence(16);
  struct Case {
    PaddingMode padding;
    std::size_t plain;
    std::size_t cipher;
  };
  const Case cases[] = {
      {PaddingMode::PKCS7, 0, 16},     {PaddingMode::PKCS7, 1, 16},     {PaddingMode::PKCS7, 15, 16},
      {PaddingMode::PKCS7, 16, 32},    {PaddingMode::PKCS7, 17, 32},    {PaddingMode::ANSIX923, 16, 32},
      {PaddingMode::ISO10126, 5, 16},  {PaddingMode::Zeros, 0, 0},      {PaddingMode::Zeros, 16, 16},
      {PaddingMode::Zeros, 17, 32},    {PaddingMode::None, 32, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(toString(c.padding)) + " " + std::to_string(c.plain));
    // ECB has no vector and no stealing, so the size depends on the padding alone.
    EXPECT_EQ(Aes::encrypt(sequence(c.plain), key, CipherMode::ECB, c.padding).size(), c.cipher);
  }
}

TEST(Aes, PaddingBytesAreTheDesignedOnes) {
  // Decrypting with padding None shows the padding the other modes wrote.
  const auto key = sequence(16);
  // 13 bytes leave exactly 3 to fill in a 16-byte block, so the count byte is 3.
  const auto plain = sequence(13);
  auto padOf = [&](PaddingMode padding) {
    auto raw = Aes::decrypt(Aes::encrypt(plain, key, CipherMode::ECB, padding), key, CipherMode::ECB, PaddingMode::None);
    // Skip the 13 message bytes; what is left is the padding as written.
    return std::vector<std::uint8_t>(raw.begin() + 13, raw.end());
  };
  EXPECT_EQ(padOf(PaddingMode::PKCS7), (std::vector<std::uint8_t>{3, 3, 3}));
  EXPECT_EQ(padOf(PaddingMode::ANSIX923), (std::vector<std::uint8_t>{0, 0, 3}));
  EXPECT_EQ(padOf(PaddingMode::Zeros), (std::vector<std::uint8_t>{0, 0, 0}));
  // The filler before the count is free in ISO 10126, so the last byte is the one that can be
  // compared.
  EXPECT_EQ(padOf(PaddingMode::ISO10126).back(), 3);
}

TEST(Aes, BadPaddingIsRefused) {
  const auto key = sequence(16);
  // Encrypting without padding places a chosen final block under the cipher, so decryption meets
  // exactly the padding bytes set here.
  auto encryptRaw = [&](std::vector<std::uint8_t> block) {
    return Aes::encrypt(block, key, CipherMode::ECB, PaddingMode::None);
  };
  // The filler 0x41 is neither zero nor a valid count, so it can never pass for padding by
  // accident.
  std::vector<std::uint8_t> block(16, 0x41);
  block[15] = 0;  // count 0
  // A count of 0 cannot occur, since padding always adds at least one byte.
  EXPECT_THROW(Aes::decrypt(encryptRaw(block), key), CryptoError);
  block[15] = 17;  // count past the block
  EXPECT_THROW(Aes::decrypt(encryptRaw(block), key), CryptoError);
  block[15] = 2;  // PKCS7 needs 0x02 0x02, ANSI X9.23 0x00 0x02, ISO 10126 takes any filler
  EXPECT_THROW(Aes::decrypt(encryptRaw(block), key), CryptoError);
  EXPECT_THROW(Aes::decrypt(encryptRaw(block), key, CipherMode::ECB, PaddingMode::ANSIX923), CryptoError);
  // The count of 2 is believed whatever precedes it, and 16 - 2 leaves 14.
  EXPECT_EQ(Aes::decrypt(encryptRaw(block), key, CipherMode::ECB, PaddingMode::ISO10126).size(), 14u);
  // No ciphertext at all has no padding to remove.
  EXPECT_THROW(Aes::decrypt({}, key), CryptoError);
  // Without padding an empty input is simply an empty message.
  EXPECT_EQ(Aes::decrypt({}, key, CipherMode::ECB, PaddingMode::None).size(), 0u);
}

TEST(Aes, BadArgumentsAreRefused) {
  const auto data = sequence(32);
  const auto iv = sequence(16);
  // Lengths next to the valid 16, 24 and 32, plus none at all and twice the largest. A key must
  // not be cut or stretched to fit.
  for (std::size_t keySize : {0u, 1u, 15u, 17u, 23u, 31u, 33u, 64u}) {
    SCOPED_TRACE(keySize);
    // The data is 32 bytes, whole blocks, so the key is the one thing that can be refused.
    EXPECT_THROW(Aes::encrypt(data, sequence(keySize)), CryptoError);
    EXPECT_THROW(Aes::decrypt(data, sequence(keySize)), CryptoError);
  }
  const auto key = sequence(16);
  EXPECT_THROW(Aes::encrypt(data, key, CipherMode::CBC), CryptoError);                       // no vector
  // The vector has to match the 16-byte block, and 8 bytes are not filled up.
  EXPECT_THROW(Aes::encrypt(data, key, CipherMode::CBC, PaddingMode::PKCS7, sequence(8)), CryptoError);
  // An enum can carry a number that names no enumerator, so an unknown mode or padding has to
  // raise and not fall back to some default.
  EXPECT_THROW(Aes::encrypt(data, key, static_cast<CipherMode>(9)), CryptoError);
  EXPECT_THROW(Aes::encrypt(data, key, CipherMode::ECB, static_cast<PaddingMode>(0)), CryptoError);
  EXPECT_THROW(Aes::encrypt(sequence(17), key, CipherMode::ECB, PaddingMode::None), CryptoError);
  EXPECT_THROW(Aes::decrypt(sequence(17), key), CryptoError);                                // partial block
  // One byte short of a block, the same limit that carries() states for CTS.
  EXPECT_THROW(Aes::encrypt(sequence(15), key, CipherMode::CTS, PaddingMode::None, iv), CryptoError);
}

TEST(Aes, SliceOfChecksEveryBound) {
  const auto data = sequence(10);
  EXPECT_EQ(sliceOf(data, 2, 3).size(), 3u);
  // The sequence starts at 1, so index 2 holds 3.
  EXPECT_EQ(sliceOf(data, 2, 3)[0], 3);
  // An offset equal to the size is allowed with length 0, whereas 11 is refused below even for an
  // empty slice.
  EXPECT_EQ(sliceOf(data, 10, 0).size(), 0u);
  EXPECT_EQ(sliceOf(data, 0, 10).size(), 10u);
  // Signed fields, so that negative offsets and lengths can be expressed.
  struct Bad {
    std::int64_t offset, length;
  };
  // {5, 6} ends at 11, one past the data. The INT64_MAX pairs would overflow if offset and length
  // were added, so the bound has to be checked without that sum.
  for (const Bad& b : {Bad{-1, 1}, Bad{0, -1}, Bad{11, 0}, Bad{5, 6}, Bad{1, INT64_MAX}, Bad{INT64_MAX, 1}}) {
    SCOPED_TRACE(std::to_string(b.offset) + "," + std::to_string(b.length));
    EXPECT_THROW(sliceOf(data, b.offset, b.length), std::out_of_range);
  }
}
