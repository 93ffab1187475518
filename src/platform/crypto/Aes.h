// AES (128-bit blocks) with 16-, 24- or 32-byte keys over OpenSSL, one call per message.
//
//   Aes::encrypt / Aes::decrypt   whole input in, whole output out; throw CryptoError
//   encryptInto / decryptInto     the same into the caller's buffer (no allocation, nothing zeroed)
//   decryptInPlace                the plaintext over the ciphertext, in the same buffer
//   sliceOf                       a checked [offset, offset + length) view of a byte array
//
// Modes: ECB; CBC; OFB; CFB (128-bit feedback); CTS (CBC with ciphertext stealing, the
// variant that always swaps the last two blocks). Every mode but ECB needs a 16-byte
// initialisation vector. Padding is applied to whole 16-byte blocks in every mode:
//   None      nothing added; ECB and CBC then need whole blocks, CTS at least one block
//   PKCS7     1-16 bytes of the pad count; checked and removed on decryption
//   Zeros     zero bytes up to the next block boundary (none when already whole); kept on decryption
//   ANSIX923  zero bytes then the pad count; checked and removed
//   ISO10126  random bytes then the pad count; the count is checked and the pad removed
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/crypto/CipherMode.h"
#include "platform/crypto/CryptoError.h"

namespace platform {

class Aes {
 public:
  static constexpr std::size_t kBlockSize = 16;

  // Ciphertext of `data`. Throws CryptoError on a bad key, vector, mode or input length.
  static std::vector<std::uint8_t> encrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                           CipherMode mode = CipherMode::ECB,
                                           PaddingMode padding = PaddingMode::PKCS7,
                                           std::span<const std::uint8_t> iv = {});
  // Plaintext of `data`. Throws CryptoError also when the padding does not check out.
  static std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                           CipherMode mode = CipherMode::ECB,
                                           PaddingMode padding = PaddingMode::PKCS7,
                                           std::span<const std::uint8_t> iv = {});

  // Bytes the ciphertext of `size` bytes of plaintext takes with `padding`.
  static std::size_t encryptedSize(std::size_t size, PaddingMode padding);
  // Ciphertext of `data` into `out`, which has room for encryptedSize(data.size()) bytes.
  static void encryptInto(std::span<const std::uint8_t> data, std::uint8_t* out, std::span<const std::uint8_t> key,
                          CipherMode mode = CipherMode::ECB, PaddingMode padding = PaddingMode::PKCS7,
                          std::span<const std::uint8_t> iv = {});
  // Plaintext of `data` into `out` (room for data.size() bytes); returns the plaintext length.
  static std::size_t decryptInto(std::span<const std::uint8_t> data, std::uint8_t* out, std::span<const std::uint8_t> key,
                                 CipherMode mode = CipherMode::ECB, PaddingMode padding = PaddingMode::PKCS7,
                                 std::span<const std::uint8_t> iv = {});
  // Decrypts `data` where it lies; returns the plaintext length (its first bytes hold it).
  static std::size_t decryptInPlace(std::span<std::uint8_t> data, std::span<const std::uint8_t> key,
                                    CipherMode mode = CipherMode::ECB, PaddingMode padding = PaddingMode::PKCS7,
                                    std::span<const std::uint8_t> iv = {});
};

// data[offset, offset + length) as a view; throws std::out_of_range when any part of it lies
// outside `data` (negative offset or length included).
std::span<const std::uint8_t> sliceOf(std::span<const std::uint8_t> data, std::int64_t offset, std::int64_t length);

}  // namespace platform
