#include "platform/crypto/Aes.h"

#include <openssl/core_names.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "platform/crypto/OpenSslAlgorithms.h"

namespace platform {
namespace {

constexpr std::size_t kBlock = Aes::kBlockSize;

bool needsWholeBlocks(CipherMode mode) { return mode == CipherMode::ECB || mode == CipherMode::CBC; }

void checkPadding(PaddingMode padding) {
  const int p = static_cast<int>(padding);
  if (p < 1 || p > 5) throw CryptoError("AES has no padding mode " + std::to_string(p) + ".");
}

void checkIv(CipherMode mode, std::span<const std::uint8_t> iv) {
  if (iv.empty() && mode == CipherMode::ECB) return;
  if (iv.size() != kBlock) {
    throw CryptoError("AES in mode " + std::string(toString(mode)) + " takes an initialisation vector of 16 bytes, not " +
                      std::to_string(iv.size()) + ".");
  }
}

// Number of bytes `padding` adds to `size` bytes of plaintext.
std::size_t padCount(PaddingMode padding, std::size_t size) {
  switch (padding) {
    case PaddingMode::None: return 0;
    case PaddingMode::Zeros: return (kBlock - size % kBlock) % kBlock;
    default: return kBlock - size % kBlock;  // PKCS7, ANSI X9.23, ISO 10126: always 1-16
  }
}

void writePadding(PaddingMode padding, std::uint8_t* pad, std::size_t count) {
  if (count == 0) return;
  switch (padding) {
    case PaddingMode::PKCS7: std::fill(pad, pad + count, static_cast<std::uint8_t>(count)); break;
    case PaddingMode::ANSIX923:
      std::fill(pad, pad + count - 1, std::uint8_t{0});
      pad[count - 1] = static_cast<std::uint8_t>(count);
      break;
    case PaddingMode::ISO10126:
      if (count > 1 && RAND_bytes(pad, static_cast<int>(count - 1)) != 1) {
        throw CryptoError("cannot draw random padding: " + openssl::takeErrors());
      }
      pad[count - 1] = static_cast<std::uint8_t>(count);
      break;
    default: std::fill(pad, pad + count, std::uint8_t{0}); break;
  }
}

// Length of the plaintext once the padding is taken off; throws when it does not check out.
std::size_t unpaddedLength(PaddingMode padding, std::span<const std::uint8_t> plain) {
  if (padding == PaddingMode::None || padding == PaddingMode::Zeros) return plain.size();
  const auto invalid = [] { return CryptoError("AES: the decrypted data does not end in valid padding."); };
  if (plain.empty() || plain.size() % kBlock != 0) throw invalid();
  const std::size_t count = plain.back();
  if (count < 1 || count > kBlock) throw invalid();
  const auto filler = plain.last(count).first(count - 1);
  if (padding == PaddingMode::PKCS7 &&
      !std::all_of(filler.begin(), filler.end(), [count](std::uint8_t b) { return b == count; })) {
    throw invalid();
  }
  if (padding == PaddingMode::ANSIX923 && !std::all_of(filler.begin(), filler.end(), [](std::uint8_t b) { return b == 0; })) {
    throw invalid();
  }
  return plain.size() - count;
}

// Runs the cipher once over `in` into `out` (same size, padding already applied).
void runCipher(bool encrypting, std::span<const std::uint8_t> key, CipherMode mode, std::span<const std::uint8_t> iv,
               std::span<const std::uint8_t> in, std::uint8_t* out) {
  const EVP_CIPHER& cipher = openssl::aesCipher(key.size(), mode);
  if (needsWholeBlocks(mode) && in.size() % kBlock != 0) {
    throw CryptoError("AES in mode " + std::string(toString(mode)) + " works on whole 16-byte blocks only, not " +
                      std::to_string(in.size()) + " bytes.");
  }
  if (mode == CipherMode::CTS && in.size() < kBlock) {
    throw CryptoError("Ciphertext stealing needs at least one whole block of input.");
  }
  // Ciphertext stealing works on the message as a whole: it cannot be fed in pieces.
  if (mode == CipherMode::CTS && in.size() > static_cast<std::size_t>(INT_MAX)) {
    throw CryptoError("Input too large for ciphertext stealing.");
  }
  auto ctx = openssl::newCipherCtx();
  const std::uint8_t* ivData = mode == CipherMode::ECB ? nullptr : iv.data();
  if (EVP_CipherInit_ex2(ctx.get(), &cipher, key.data(), ivData, encrypting ? 1 : 0, nullptr) != 1) {
    throw CryptoError("cannot set up AES: " + openssl::takeErrors());
  }
  if (mode == CipherMode::CTS) {
    char variant[] = "CS3";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_CIPHER_PARAM_CTS_MODE, variant, 0),
                                 OSSL_PARAM_construct_end()};
    if (EVP_CIPHER_CTX_set_params(ctx.get(), params) != 1) {
      throw CryptoError("cannot set up ciphertext stealing: " + openssl::takeErrors());
    }
  }
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);  // padding is ours, for every mode alike

  constexpr std::size_t kChunk = std::size_t{1} << 30;  // EVP lengths are int
  std::size_t done = 0;
  while (done < in.size()) {
    const std::size_t n = std::min(kChunk, in.size() - done);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out + done, &written, in.data() + done, static_cast<int>(n)) != 1) {
      throw CryptoError("AES failed: " + openssl::takeErrors());
    }
    done += static_cast<std::size_t>(written);
    if (static_cast<std::size_t>(written) != n) throw CryptoError("AES produced an unexpected length.");
  }
  int tail = 0;
  std::uint8_t scratch[kBlock * 2];
  if (EVP_CipherFinal_ex(ctx.get(), scratch, &tail) != 1 || tail != 0) {
    throw CryptoError("AES failed: " + openssl::takeErrors());
  }
}

}  // namespace

std::size_t Aes::encryptedSize(std::size_t size, PaddingMode padding) {
  checkPadding(padding);
  return size + padCount(padding, size);
}

void Aes::encryptInto(std::span<const std::uint8_t> data, std::uint8_t* out, std::span<const std::uint8_t> key,
                      CipherMode mode, PaddingMode padding, std::span<const std::uint8_t> iv) {
  checkPadding(padding);
  openssl::aesCipher(key.size(), mode);  // key size and mode first, as the errors say
  checkIv(mode, iv);
  const std::size_t count = padCount(padding, data.size());
  std::copy(data.begin(), data.end(), out);  // then encrypted where it lies
  writePadding(padding, out + data.size(), count);
  runCipher(true, key, mode, iv, std::span<const std::uint8_t>(out, data.size() + count), out);
}

std::size_t Aes::decryptInto(std::span<const std::uint8_t> data, std::uint8_t* out, std::span<const std::uint8_t> key,
                             CipherMode mode, PaddingMode padding, std::span<const std::uint8_t> iv) {
  checkPadding(padding);
  openssl::aesCipher(key.size(), mode);
  checkIv(mode, iv);
  runCipher(false, key, mode, iv, data, out);
  return unpaddedLength(padding, std::span<const std::uint8_t>(out, data.size()));
}

std::size_t Aes::decryptInPlace(std::span<std::uint8_t> data, std::span<const std::uint8_t> key, CipherMode mode,
                                PaddingMode padding, std::span<const std::uint8_t> iv) {
  return decryptInto(data, data.data(), key, mode, padding, iv);
}

std::vector<std::uint8_t> Aes::encrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                       CipherMode mode, PaddingMode padding, std::span<const std::uint8_t> iv) {
  std::vector<std::uint8_t> out(encryptedSize(data.size(), padding));
  encryptInto(data, out.data(), key, mode, padding, iv);
  return out;
}

std::vector<std::uint8_t> Aes::decrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                       CipherMode mode, PaddingMode padding, std::span<const std::uint8_t> iv) {
  std::vector<std::uint8_t> out(data.size());
  out.resize(decryptInto(data, out.data(), key, mode, padding, iv));
  return out;
}

std::span<const std::uint8_t> sliceOf(std::span<const std::uint8_t> data, std::int64_t offset, std::int64_t length) {
  const auto size = static_cast<std::int64_t>(data.size());
  if (offset < 0 || length < 0 || offset > size || length > size - offset) {
    throw std::out_of_range("AES: the slice at offset " + std::to_string(offset) + " of length " +
                            std::to_string(length) + " does not fit in " + std::to_string(size) + " bytes.");
  }
  return data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

}  // namespace platform
