#include "platform/crypto/Des.h"

#include <algorithm>
#include <string>

#include "platform/crypto/OpenSslAlgorithms.h"

namespace platform {
namespace {

std::vector<std::uint8_t> runDes(bool encrypting, std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv) {
  if (key.size() != Des::kKeySize) {
    throw CryptoError("DES takes a key of 8 bytes, not " + std::to_string(key.size()) + ".");
  }
  if (iv.size() != Des::kBlockSize) {
    throw CryptoError("DES takes an initialisation vector of 8 bytes, not " + std::to_string(iv.size()) + ".");
  }
  if (!encrypting && data.size() % Des::kBlockSize != 0) {
    throw CryptoError("DES decrypts whole 8-byte blocks only, not " + std::to_string(data.size()) + " bytes.");
  }
  const EVP_CIPHER& cipher = openssl::desCbcCipher();
  auto ctx = openssl::newCipherCtx();
  if (EVP_CipherInit_ex2(ctx.get(), &cipher, key.data(), iv.data(), encrypting ? 1 : 0, nullptr) != 1) {
    throw CryptoError("cannot set up DES: " + openssl::takeErrors());
  }
  std::vector<std::uint8_t> out(data.size() + Des::kBlockSize);
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  std::size_t in = 0;
  std::size_t produced = 0;
  while (in < data.size()) {
    const std::size_t n = std::min(kChunk, data.size() - in);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data() + produced, &written, data.data() + in, static_cast<int>(n)) != 1) {
      throw CryptoError("DES failed: " + openssl::takeErrors());
    }
    in += n;
    produced += static_cast<std::size_t>(written);
  }
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + produced, &tail) != 1) {
    openssl::takeErrors();
    throw CryptoError(encrypting ? "DES: the last block could not be written."
                                  : "DES: the decrypted data does not end in valid padding.");
  }
  out.resize(produced + static_cast<std::size_t>(tail));
  return out;
}

}  // namespace

std::vector<std::uint8_t> Des::encryptCbc(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv) {
  return runDes(true, data, key, iv);
}

std::vector<std::uint8_t> Des::decryptCbc(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv) {
  return runDes(false, data, key, iv);
}

}  // namespace platform
