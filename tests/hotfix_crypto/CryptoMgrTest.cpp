/*
 * Checks AES encryption and a simple XOR scrambling against round trips, fixed answers and bad
 * input. Failures follow two patterns: the AES calls log one error and return an empty result,
 * while malformed Base64 and unusable XOR input throw. The tests therefore count error entries
 * with a listener that lives for one scope, and compare results with byte sequences that are the
 * same on every run. Text, byte array, slice and in-place forms are checked against one another,
 * so a change to one has to keep the others in step.
 */
#include "hotfix/CryptoMgr.h"

#include <gtest/gtest.h>

#include <mutex>
#include <numeric>
#include <stdexcept>

#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"
#include "platform_crypto/Hex.h"
#include "vexil/BuildSettings.h"

using crypto_test::bytesOf;
using crypto_test::fromHex;
using crypto_test::toHex;
using Bytes = CryptoMgr::Bytes;

namespace {

// Collects the error-log entries written while it lives.
class ErrorLog {
 public:
  // The listener captures this object's address, so the destructor has to remove it before the
  // members go away.
  ErrorLog() {
    m_id = platform::Log::addListener([this](const platform::LogEntry& entry) {
      // Other levels are ignored, so the counts in the tests depend on errors alone.
      if (entry.level != platform::LogLevel::Error) return;
      std::lock_guard lock(m_mutex);
      m_messages.emplace_back(entry.message);
    });
  }
  ~ErrorLog() { platform::Log::removeListener(m_id); }
  std::vector<std::string> messages() {
    std::lock_guard lock(m_mutex);
    return m_messages;
  }

 private:
  platform::Log::ListenerId m_id{};
  std::mutex m_mutex;
  std::vector<std::string> m_messages;
};

// Returns n bytes counting up from first. The counter is one byte wide and wraps, so a start of
// 254 gives 254, 255, 0, and long sequences repeat every 256 bytes.
Bytes sequence(std::size_t n, std::uint8_t first = 1) {
  Bytes v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

}  // namespace

TEST(CryptoMgr, RoundTripsForEveryKeySizeAndTheEmptyInput) {
  ErrorLog log;
  // These are the three AES key lengths in bytes: 128, 192 and 256 bits.
  for (std::size_t keySize : {16u, 24u, 32u}) {
    const Bytes key = sequence(keySize, 100);
    for (std::size_t size : {0u, 1u, 16u, 1000u}) {
      SCOPED_TRACE(std::to_string(keySize) + "/" + std::to_string(size));
      const Bytes plain = sequence(size);
      const Bytes cipher = CryptoMgr::AesEncrypt(plain, key);
      // PKCS7 adds from 1 to 16 bytes, so there is always some padding to remove. For 1000 bytes
      // this gives 62 + 1 = 63 blocks, or 1008 bytes.
      EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16);  // PKCS7: empty gives 16, 16 gives 32
      EXPECT_EQ(CryptoMgr::AesDecrypt(cipher, key), plain);
    }
  }
  EXPECT_TRUE(log.messages().empty());
}

TEST(CryptoMgr, KnownAnswersFromOpensslEnc) {
  // Sixteen characters, one byte each, which selects AES-128; the 32-character key further down
  // selects AES-256.
  const std::string key = "VexilModuleKey16";
  EXPECT_EQ(toHex(CryptoMgr::AesEncrypt(bytesOf("Hello, Vexil!"), key)), "abca2485a46614566740b4f1aa93e3f5");
  EXPECT_EQ(CryptoMgr::EncryptStr("Hello, Vexil!", key), "q8okhaRmFFZnQLTxqpPj9Q==");
  EXPECT_EQ(CryptoMgr::EncryptStr("Hello, Vexil!", "0123456789abcdef0123456789abcdef"), "fGHVQO1G2AVBL64EPhyUIg==");
  EXPECT_EQ(CryptoMgr::DecryptStr("fGHVQO1G2AVBL64EPhyUIg==", "0123456789abcdef0123456789abcdef"), "Hello, Vexil!");
  // Chaining modes run from an all-zero vector (openssl enc -aes-128-cbc -iv 00...00), so the
  // key-only calls agree in both directions.
  const auto text = bytesOf("Hello, Vexil! Hello, Vexil!");
  // The text is 27 bytes long, so it fills one block and part of a second and pads to 32 bytes in
  // CBC.
  const Bytes plain(text.begin(), text.end());
  const Bytes cbc = CryptoMgr::AesEncrypt(plain, key, CipherMode::CBC, PaddingMode::PKCS7);
  EXPECT_EQ(toHex(cbc), "476e4aa8893576456513a7fcfb3a84516c9839897350c7867a1417ca7c1a6052");
  EXPECT_EQ(CryptoMgr::AesDecrypt(cbc, key, CipherMode::CBC, PaddingMode::PKCS7), plain);
  // Without padding, 27 bytes only work in modes that accept a partial last block. CTS also needs
  // more than one block of data, which this text provides.
  for (CipherMode mode : {CipherMode::OFB, CipherMode::CFB, CipherMode::CTS}) {
    EXPECT_EQ(CryptoMgr::AesDecrypt(CryptoMgr::AesEncrypt(plain, key, mode, PaddingMode::None), key, mode,
                                    PaddingMode::None),
              plain);
  }
}

TEST(CryptoMgr, FifteenByteKeyFailsWithOneLoggedErrorEachWay) {
  // The bytes run from 0x41, so as text the key reads "ABCDEFGHIJKLMNO"; the search below would
  // find it if the message quoted the key.
  const Bytes key = sequence(15, 0x41);
  for (bool encrypt : {true, false}) {
    ErrorLog log;
    // The 32 input bytes are two whole blocks, so when decrypting, too, the key length is the only
    // thing that can be wrong.
    const Bytes out = encrypt ? CryptoMgr::AesEncrypt(sequence(32), key) : CryptoMgr::AesDecrypt(sequence(32), key);
    EXPECT_TRUE(out.empty());
    const auto messages = log.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("key"), std::string::npos);
    EXPECT_EQ(messages[0].find("ABCDEFGHIJKLMNO"), std::string::npos);  // never the key itself
  }
}

TEST(CryptoMgr, SliceForms) {
  const Bytes key = sequence(16, 9);
  const Bytes data = sequence(40);
  // Bytes 3 to 22 of the data, the same range that the slice call below names by offset 3 and
  // length 20.
  const Bytes middle(data.begin() + 3, data.begin() + 3 + 20);
  EXPECT_EQ(CryptoMgr::AesEncrypt(data, key, 3, 20), CryptoMgr::AesEncrypt(middle, key));
  const Bytes framed = [&] {
    Bytes cipher = CryptoMgr::AesEncrypt(middle, key);
    cipher.insert(cipher.begin(), 5, 0xEE);
    cipher.push_back(0xEE);
    return cipher;
  }();
  // Five bytes of filler stand before the ciphertext and one after it, hence the 6. The 20 plain
  // bytes make 32 of ciphertext, so the frame is 38 long and the slice covers 32.
  EXPECT_EQ(CryptoMgr::AesDecrypt(framed, key, 5, static_cast<std::int32_t>(framed.size()) - 6), middle);

  // Outside the array: refused, logged, the empty array; nothing raised.
  struct Bad {
    std::int32_t offset, length;
  };
  // The data has 40 bytes. Offset 41 is refused even with length 0, and 30 + 11 ends one byte too
  // far. The last pair would overflow a 32-bit sum, so the range check must not depend on one.
  for (const Bad& b : {Bad{-1, 4}, Bad{0, -1}, Bad{41, 0}, Bad{30, 11}, Bad{INT32_MAX, INT32_MAX}}) {
    SCOPED_TRACE(std::to_string(b.offset) + "," + std::to_string(b.length));
    ErrorLog log;
    EXPECT_TRUE(CryptoMgr::AesEncrypt(data, key, b.offset, b.length).empty());
    EXPECT_TRUE(CryptoMgr::AesDecrypt(data, key, b.offset, b.length).empty());
    // One entry for each of the two calls, so neither direction fails silently or reports twice.
    EXPECT_EQ(log.messages().size(), 2u);
  }
}

TEST(CryptoMgr, FailuresInsideTheCipherAreLoggedNotRaised) {
  const Bytes key = sequence(16);
  // Twenty bytes pad to 32, so the case that cuts off one byte is left with 31, which is not a
  // whole number of blocks.
  const Bytes cipher = CryptoMgr::AesEncrypt(sequence(20), key);
  struct Case {
    const char* name;
    Bytes data;
    Bytes key;
  };
  // A wrong key could by chance leave valid padding; the fixed key and data used here make that
  // case fail on every run.
  const Case cases[] = {
      {"partial block", Bytes(cipher.begin(), cipher.end() - 1), key},
      {"wrong key, padding fails", cipher, sequence(16, 200)},
      {"empty key", cipher, Bytes{}},
      {"no ciphertext", Bytes{}, key},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorLog log;
    EXPECT_TRUE(CryptoMgr::AesDecrypt(c.data, c.key).empty());
    EXPECT_EQ(log.messages().size(), 1u);
  }
}

TEST(CryptoMgr, TextKeysAreTheirUtf8Bytes) {
  ErrorLog log;
  // 16 characters, 24 bytes: AES-192.
  const std::string key192 = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" "12345678";
  const std::string text = "\xE4\xBD\xA0\xE5\xA5\xBD, world";
  EXPECT_EQ(CryptoMgr::DecryptStr(CryptoMgr::EncryptStr(text, key192), key192), text);
  // No error was logged, so the key was measured by its 24 bytes; its 16 characters alone would
  // not show which length was used.
  EXPECT_TRUE(log.messages().empty());
  // 16 characters, 48 bytes: no AES key size; logged, "".
  const std::string key48 = "\xE5\xAF\x86\xE9\x92\xA5\xE5\xAF\x86\xE9\x92\xA5\xE5\xAF\x86\xE9\x92\xA5\xE5\xAF\x86\xE9\x92\xA5"
                            "\xE5\xAF\x86\xE9\x92\xA5\xE5\xAF\x86\xE9\x92\xA5\xE5\xAF\x86\xE9\x92\xA5\xE5\xAF\x86\xE9\x92\xA5";
  EXPECT_EQ(CryptoMgr::EncryptStr(text, key48), "");
  EXPECT_EQ(log.messages().size(), 1u);
  // Text keys and byte keys are the same key.
  EXPECT_EQ(CryptoMgr::AesEncrypt(bytesOf(text), key192), CryptoMgr::AesEncrypt(bytesOf(text), bytesOf(key192)));
}

TEST(CryptoMgr, DecryptStrOfValidAndInvalidBase64) {
  const std::string key = "VexilModuleKey16";
  {
    ErrorLog log;  // valid Base64, but not a ciphertext under this key
    // Eight Base64 characters without padding decode to 6 bytes, less than one cipher block.
    EXPECT_EQ(CryptoMgr::DecryptStr("Zm9vYmFy", key), "");
    // The other key is also 16 bytes long, so it is accepted as a key and the failure comes from
    // the decryption itself.
    EXPECT_EQ(CryptoMgr::DecryptStr(CryptoMgr::EncryptStr("secret", key), "AnotherKey123456"), "");
    EXPECT_EQ(log.messages().size(), 2u);
  }
  // Three kinds of malformed text: characters outside the alphabet, one padding sign too few, and
  // a padding sign in the middle.
  for (const char* bad : {"not base64!", "q8okhaRmFFZnQLTxqpPj9Q=", "q8ok=aRm"}) {
    SCOPED_TRACE(bad);
    ErrorLog log;
    // Bad Base64 is the caller's error and is thrown without a log entry, whereas a failed
    // decryption is logged and gives an empty string.
    EXPECT_THROW(CryptoMgr::DecryptStr(bad, key), platform::Base64Error);
    EXPECT_TRUE(log.messages().empty());
  }
  // Decrypted bytes that are not UTF-8 come back as text with replacement characters.
  const std::string cipher = platform::Base64::encode(CryptoMgr::AesEncrypt(Bytes{'f', 0xFF, 'o', 0xE4, 0xBD}, key));
  // 0xFF becomes one replacement character. The final 0xE4 0xBD is the start of a three-byte
  // character cut short, and the two bytes together become one replacement as well.
  EXPECT_EQ(CryptoMgr::DecryptStr(cipher, key), "f\xEF\xBF\xBDo\xEF\xBF\xBD");
}

TEST(CryptoMgr, SimpleEncryptLayout) {
  // The output is the key length in two bytes, high byte first, then the key itself, then the data
  // XORed with the key. The key repeats, so the third data byte meets 0x10 again and becomes 0x13.
  EXPECT_EQ(CryptoMgr::SimpleEncrypt(Bytes{0x01, 0x02, 0x03}, Bytes{0x10, 0x20}),
            (Bytes{0, 2, 0x10, 0x20, 0x01 ^ 0x10, 0x02 ^ 0x20, 0x03 ^ 0x10}));
  // An empty key is accepted as long as there is no data to combine with it; only the two length
  // bytes remain.
  EXPECT_EQ(CryptoMgr::SimpleEncrypt(Bytes{}, Bytes{}), (Bytes{0, 0}));
  EXPECT_EQ(CryptoMgr::SimpleDecrypt(Bytes{0, 0}), Bytes{});
  const Bytes longKey = sequence(300);
  const Bytes scrambled = CryptoMgr::SimpleEncrypt(sequence(5), longKey);
  EXPECT_EQ(scrambled[0], 1);  // 300 = 0x012C
  EXPECT_EQ(scrambled[1], 0x2C);
  // The whole key is stored in front of the data, even though only its first 5 bytes were used.
  EXPECT_EQ(scrambled.size(), 300u + 2 + 5);
}

TEST(CryptoMgr, SimpleRoundTripsForKeysOfEveryLength) {
  // Twice as long as the longest key tried, so every key has to repeat at least once.
  const Bytes source = sequence(600, 7);
  // The range passes 255, where the key length starts to need the high byte of its prefix.
  for (std::size_t kl = 1; kl <= 300; ++kl) {
    // The cast wraps, so each length also starts from a different byte value; a length of 256
    // starts at 0 and 300 at 44.
    const Bytes keys = sequence(kl, static_cast<std::uint8_t>(kl));
    // Uses ASSERT to stop at the first failing key length, which is printed, and not report up to
    // 300 failures.
    ASSERT_EQ(CryptoMgr::SimpleDecrypt(CryptoMgr::SimpleEncrypt(source, keys)), source) << kl;
  }
}

TEST(CryptoMgr, SimpleFormsRefuseWhatDoesNotFit) {
  // There is data but no key byte to combine it with, so repeating the key is impossible.
  EXPECT_THROW(CryptoMgr::SimpleEncrypt(Bytes{1}, Bytes{}), std::out_of_range);
  // One more than 65535, the largest length the two-byte prefix can hold.
  EXPECT_THROW(CryptoMgr::SimpleEncrypt(Bytes{1}, Bytes(65536, 1)), std::length_error);
  // In turn: no prefix, half a prefix, a key of 3 with only 2 bytes left, a key of 256 with only 3
  // left, and a zero-length key followed by data.
  for (const Bytes& bad : {Bytes{}, Bytes{0}, Bytes{0, 3, 1, 2}, Bytes{1, 0, 1, 2, 3}, Bytes{0, 0, 9}}) {
    EXPECT_THROW(CryptoMgr::SimpleDecrypt(bad), std::out_of_range) << toHex(bad);
  }
}

TEST(CryptoMgr, SharedEmptyArraysAndTheModuleKey) {
  // Compares addresses: each call must return the same shared object, not merely an equal empty
  // one.
  EXPECT_EQ(&CryptoMgr::NullBytes(), &CryptoMgr::NullBytes());
  EXPECT_TRUE(CryptoMgr::NullBytes().empty());
  EXPECT_EQ(&CryptoMgr::NullObjects(), &CryptoMgr::NullObjects());
  EXPECT_TRUE(CryptoMgr::NullObjects().empty());

  const std::string_view setting = vexil::build::kModuleKey;
  const auto settingBytes = bytesOf(setting);
  // Both sides are copied into Bytes so that they compare by content, whatever container types
  // they come in.
  EXPECT_EQ(Bytes(CryptoMgr::_aesKetByte.begin(), CryptoMgr::_aesKetByte.end()), Bytes(settingBytes.begin(), settingBytes.end()));
  // What the loader does with a stored module.
  const Bytes module = sequence(5000);
  // The 5000 bytes pad to 313 blocks, or 5008 bytes, so the stored form is longer than the module.
  const Bytes stored = CryptoMgr::AesEncrypt(module, CryptoMgr::_aesKetByte);
  // Names the mode and padding that the encryption above left to its defaults, so this fails if
  // those defaults ever change.
  EXPECT_EQ(CryptoMgr::AesDecrypt(stored, CryptoMgr::_aesKetByte, CipherMode::ECB, PaddingMode::PKCS7), module);
  // In its own buffer: the same plaintext at its start, nothing else allocated.
  Bytes buffer = stored;
  // Only the returned length tells where the plaintext ends in the buffer; bytes beyond it are not
  // part of the result.
  const std::size_t length = CryptoMgr::AesDecryptInPlace(buffer, CryptoMgr::_aesKetByte);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)), module);
  // A buffer that does not decrypt gives the empty result, with one logged error.
  ErrorLog log;
  // Cutting one byte leaves 5007, which is not a multiple of 16, so the decryption has to fail.
  Bytes broken(stored.begin(), stored.end() - 1);
  EXPECT_EQ(CryptoMgr::AesDecryptInPlace(broken, CryptoMgr::_aesKetByte), 0u);
  EXPECT_EQ(log.messages().size(), 1u);
}
