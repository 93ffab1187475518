#include "hotfix/CryptoMgr.h"

#include <exception>
#include <stdexcept>

#include "framework/CDebug.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "vexil/BuildSettings.h"

namespace {

static_assert(std::string_view(vexil::build::kModuleKey).size() == 16, "the module key must be 16 bytes");

constexpr std::array<std::uint8_t, 16> ModuleKeyFromSettings() {
  std::array<std::uint8_t, 16> key{};
  const std::string_view text = vexil::build::kModuleKey;
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(text[i]);
  return key;
}

// Chaining modes need a vector; the key-only calls fix it so that both directions agree.
constexpr std::array<std::uint8_t, platform::Aes::kBlockSize> kZeroIv{};

std::span<const std::uint8_t> IvFor(CipherMode mode) {
  if (mode == CipherMode::ECB) return {};
  return kZeroIv;
}

CryptoMgr::ByteSpan BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one;
// `prefix` receives how many bytes form the longest valid beginning (at least 1).
std::size_t Utf8SequenceLength(std::span<const std::uint8_t> s, std::size_t& prefix) {
  const std::uint8_t b = s[0];
  prefix = 1;
  std::size_t need = 0;
  std::uint8_t lo = 0x80;
  std::uint8_t hi = 0xBF;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (i >= s.size()) return 0;
    const std::uint8_t c = s[i];
    if (c < lo || c > hi) return 0;
    lo = 0x80;
    hi = 0xBF;
    prefix = i + 1;
  }
  return need + 1;
}

// The bytes as text; every ill-formed part becomes U+FFFD, so the result is always valid UTF-8.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t prefix = 1;
    const std::size_t n = Utf8SequenceLength(bytes.subspan(i), prefix);
    if (n > 0) {
      text.append(reinterpret_cast<const char*>(bytes.data() + i), n);
      i += n;
    } else {
      text += "\xEF\xBF\xBD";
      i += prefix;
    }
  }
  return text;
}

template <class Run>
CryptoMgr::Bytes Guarded(Run&& run) {
  try {
    return run();
  } catch (const std::exception& error) {
    CDEBUG_LOG_ERROR(error.what());
    return CryptoMgr::NullBytes();
  }
}

}  // namespace

std::array<std::uint8_t, 16> CryptoMgr::_aesKetByte = ModuleKeyFromSettings();

const CryptoMgr::Bytes& CryptoMgr::NullBytes() {
  static const Bytes empty;
  return empty;
}

const std::vector<std::any>& CryptoMgr::NullObjects() {
  static const std::vector<std::any> empty;
  return empty;
}

CryptoMgr::Bytes CryptoMgr::AesEncrypt(ByteSpan data, ByteSpan key, std::int32_t offset, std::int32_t length,
                                       CipherMode cipherMode, PaddingMode paddingMode) {
  return Guarded([&] {
    const ByteSpan plain = platform::sliceOf(data, offset, length);
    Bytes out(platform::Aes::encryptedSize(plain.size(), paddingMode));
    platform::Aes::encryptInto(plain, out.data(), key, cipherMode, paddingMode, IvFor(cipherMode));
    return out;
  });
}

CryptoMgr::Bytes CryptoMgr::AesDecrypt(ByteSpan data, ByteSpan key, std::int32_t offset, std::int32_t length,
                                       CipherMode cipherMode, PaddingMode paddingMode) {
  return Guarded([&] {
    // A new array: the input stays as it is. Its bytes are written by the cipher, not zeroed first.
    const ByteSpan cipher = platform::sliceOf(data, offset, length);
    Bytes out(cipher.size());
    out.resize(platform::Aes::decryptInto(cipher, out.data(), key, cipherMode, paddingMode, IvFor(cipherMode)));
    return out;
  });
}

std::size_t CryptoMgr::AesDecryptInPlace(std::span<std::uint8_t> data, ByteSpan key, CipherMode cipherMode,
                                         PaddingMode paddingMode) {
  try {
    return platform::Aes::decryptInPlace(data, key, cipherMode, paddingMode, IvFor(cipherMode));
  } catch (const std::exception& error) {
    CDEBUG_LOG_ERROR(error.what());
    return 0;
  }
}

// A whole array longer than a 32-bit length cannot be passed to the slice form: refused there.
static std::int32_t WholeLength(CryptoMgr::ByteSpan data) {
  return data.size() > static_cast<std::size_t>(INT32_MAX) ? -1 : static_cast<std::int32_t>(data.size());
}

CryptoMgr::Bytes CryptoMgr::AesEncrypt(ByteSpan data, ByteSpan key, CipherMode cipherMode, PaddingMode paddingMode) {
  return AesEncrypt(data, key, 0, WholeLength(data), cipherMode, paddingMode);
}

CryptoMgr::Bytes CryptoMgr::AesEncrypt(ByteSpan data, std::string_view key, CipherMode cipherMode,
                                       PaddingMode paddingMode) {
  return AesEncrypt(data, BytesOf(key), cipherMode, paddingMode);
}

CryptoMgr::Bytes CryptoMgr::AesDecrypt(ByteSpan data, ByteSpan key, CipherMode cipherMode, PaddingMode paddingMode) {
  return AesDecrypt(data, key, 0, WholeLength(data), cipherMode, paddingMode);
}

CryptoMgr::Bytes CryptoMgr::AesDecrypt(ByteSpan data, std::string_view key, CipherMode cipherMode,
                                       PaddingMode paddingMode) {
  return AesDecrypt(data, BytesOf(key), cipherMode, paddingMode);
}

std::string CryptoMgr::EncryptStr(std::string_view value, std::string_view key) {
  return platform::Base64::encode(AesEncrypt(BytesOf(value), key, CipherMode::ECB, PaddingMode::PKCS7));
}

std::string CryptoMgr::DecryptStr(std::string_view value, std::string_view key) {
  const auto cipher = platform::Base64::decode(value);  // not Base64: raised to the caller
  return DecodeUtf8(AesDecrypt(cipher, key, CipherMode::ECB, PaddingMode::PKCS7));
}

CryptoMgr::Bytes CryptoMgr::SimpleEncrypt(ByteSpan source, ByteSpan keys) {
  const std::size_t kl = keys.size();
  if (kl > 0xFFFF) throw std::length_error("SimpleEncrypt: the key must not be longer than 65535 bytes.");
  if (kl == 0 && !source.empty()) throw std::out_of_range("SimpleEncrypt: an empty key cannot scramble a non-empty source.");
  Bytes out(kl + 2 + source.size());
  out[0] = static_cast<std::uint8_t>(kl >> 8);
  out[1] = static_cast<std::uint8_t>(kl);
  std::copy(keys.begin(), keys.end(), out.begin() + 2);
  for (std::size_t i = 0; i < source.size(); ++i) out[2 + kl + i] = source[i] ^ keys[i % kl];
  return out;
}

CryptoMgr::Bytes CryptoMgr::SimpleDecrypt(ByteSpan source) {
  if (source.size() < 2) throw std::out_of_range("SimpleDecrypt: the data is shorter than its two-byte key length.");
  // Both header bytes: the same as the low byte alone for keys up to 255 bytes, and right beyond.
  const std::size_t kl = (std::size_t{source[0]} << 8) | source[1];
  if (kl > source.size() - 2) throw std::out_of_range("SimpleDecrypt: the key length runs past the end of the data.");
  const ByteSpan key = source.subspan(2, kl);
  const ByteSpan payload = source.subspan(2 + kl);
  if (kl == 0 && !payload.empty()) throw std::out_of_range("SimpleDecrypt: the data has a payload but no key.");
  Bytes out(payload.size());
  for (std::size_t i = 0; i < payload.size(); ++i) out[i] = payload[i] ^ key[i % kl];
  return out;
}
