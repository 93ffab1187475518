// Single DES in CBC mode with PKCS7 padding, for the legacy text format the downloaded code
// still reads. Served by OpenSSL's legacy provider, loaded once per process in a library
// context of its own (see OpenSslAlgorithms.h). Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/crypto/CryptoError.h"

namespace platform {

class Des {
 public:
  static constexpr std::size_t kKeySize = 8;
  static constexpr std::size_t kBlockSize = 8;

  // DES-CBC-PKCS7 ciphertext of `data`. `key` and `iv` must be 8 bytes. Throws CryptoError.
  static std::vector<std::uint8_t> encryptCbc(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> iv);
  // Plaintext; throws CryptoError also on a partial block or padding that does not check out.
  static std::vector<std::uint8_t> decryptCbc(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> iv);
};

}  // namespace platform
