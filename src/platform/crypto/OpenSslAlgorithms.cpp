#include "platform/crypto/OpenSslAlgorithms.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <array>
#include <mutex>

#include "platform/crypto/CryptoError.h"

namespace platform::openssl {
namespace {

constexpr std::array<const char*, 5> kModeSuffix = {"CBC", "ECB", "OFB", "CFB", "CBC-CTS"};

// Everything fetched once; deliberately never freed: other statics (pool threads finishing at
// exit) may still run crypto while the process goes down.
struct Algorithms {
  std::array<std::array<EVP_CIPHER*, 5>, 3> aes{};  // [key size index][mode - 1]
  EVP_MD* md5 = nullptr;

  Algorithms() {
    constexpr std::array<int, 3> bits = {128, 192, 256};
    for (std::size_t k = 0; k < bits.size(); ++k) {
      for (std::size_t m = 0; m < kModeSuffix.size(); ++m) {
        const std::string name = "AES-" + std::to_string(bits[k]) + "-" + kModeSuffix[m];
        aes[k][m] = EVP_CIPHER_fetch(nullptr, name.c_str(), nullptr);
      }
    }
    md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    ERR_clear_error();
  }
};

const Algorithms& algorithms() {
  static const Algorithms* all = new Algorithms();
  return *all;
}

struct LegacyContext {
  OSSL_LIB_CTX* ctx = nullptr;
  EVP_CIPHER* desCbc = nullptr;
  std::string error;

  LegacyContext() {
    ctx = OSSL_LIB_CTX_new();
    if (ctx == nullptr) {
      error = "cannot create a library context: " + takeErrors();
      return;
    }
    // Loading a provider explicitly stops the implicit load of "default": load both.
    if (OSSL_PROVIDER_load(ctx, "default") == nullptr || OSSL_PROVIDER_load(ctx, "legacy") == nullptr) {
      error = "cannot load the legacy provider: " + takeErrors();
      return;
    }
    desCbc = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
    if (desCbc == nullptr) error = "DES-CBC is not available: " + takeErrors();
  }
};

}  // namespace

std::string takeErrors() {
  std::string text;
  while (unsigned long code = ERR_get_error()) {
    std::array<char, 256> buffer{};
    ERR_error_string_n(code, buffer.data(), buffer.size());
    if (!text.empty()) text += "; ";
    text += buffer.data();
  }
  return text.empty() ? std::string("no detail") : text;
}

const EVP_CIPHER& aesCipher(std::size_t keyBytes, CipherMode mode) {
  std::size_t k = 0;
  switch (keyBytes) {
    case 16: k = 0; break;
    case 24: k = 1; break;
    case 32: k = 2; break;
    default:
      throw CryptoError("AES takes a key of 16, 24 or 32 bytes, not " + std::to_string(keyBytes) + ".");
  }
  const int m = static_cast<int>(mode);
  if (m < 1 || m > 5) throw CryptoError("AES has no cipher mode " + std::to_string(m) + ".");
  const EVP_CIPHER* cipher = algorithms().aes[k][static_cast<std::size_t>(m - 1)];
  if (cipher == nullptr) {
    throw CryptoError("AES in mode " + std::string(toString(mode)) + " is not available in this OpenSSL.");
  }
  return *cipher;
}

const EVP_CIPHER& desCbcCipher() {
  static const LegacyContext* legacy = new LegacyContext();
  if (legacy->desCbc == nullptr) throw CryptoError(legacy->error);
  return *legacy->desCbc;
}

const EVP_MD& md5Digest() {
  const EVP_MD* md = algorithms().md5;
  if (md == nullptr) throw CryptoError("MD5 is not available in this OpenSSL.");
  return *md;
}

CipherCtx newCipherCtx() {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptoError("cannot create a cipher context: " + takeErrors());
  return ctx;
}

}  // namespace platform::openssl
