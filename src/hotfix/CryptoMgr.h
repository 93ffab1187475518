// CryptoMgr: the system's symmetric-cipher helpers, offered to the downloaded code; the
// hot-update loader uses AesDecrypt with the built-in module key.
//
//   AesEncrypt / AesDecrypt   AES with a byte or text key, over a slice or a whole array;
//                             failures are logged and give the empty array
//   EncryptStr / DecryptStr   the same for text carried as Base64 (ECB, PKCS7)
//   SimpleEncrypt / Decrypt   the length-prefixed XOR scrambler (the key travels in the data)
//   NullBytes / NullObjects   the shared empty arrays
//   _aesKetByte               the built-in AES-128 key of the stored hot-update modules
//
// Modes other than ECB use an all-zero initialisation vector, so that the two directions of
// a key-only call agree. Any thread may call; no state but the key is shared.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/CipherMode.h"
#include "platform/crypto/UninitializedBytes.h"

using CipherMode = platform::CipherMode;
using PaddingMode = platform::PaddingMode;

class CryptoMgr {
 public:
  // A new array per result; made without zeroing, since every result is written whole.
  using Bytes = platform::UninitializedBytes;
  using ByteSpan = std::span<const std::uint8_t>;

  CryptoMgr() = delete;

  // The built-in module key, filled from the build's settings; writable, never logged.
  static std::array<std::uint8_t, 16> _aesKetByte;

  // The shared empty byte array (the same instance on every call).
  static const Bytes& NullBytes();
  // The shared empty array of objects (the same instance on every call).
  static const std::vector<std::any>& NullObjects();

  // Ciphertext of data[offset, offset + length); empty (logged) on any failure.
  static Bytes AesEncrypt(ByteSpan data, ByteSpan key, std::int32_t offset, std::int32_t length,
                          CipherMode cipherMode = CipherMode::ECB, PaddingMode paddingMode = PaddingMode::PKCS7);
  // Ciphertext of all of data.
  static Bytes AesEncrypt(ByteSpan data, ByteSpan key, CipherMode cipherMode = CipherMode::ECB,
                          PaddingMode paddingMode = PaddingMode::PKCS7);
  // Ciphertext of all of data under the key's UTF-8 bytes.
  static Bytes AesEncrypt(ByteSpan data, std::string_view key, CipherMode cipherMode = CipherMode::ECB,
                          PaddingMode paddingMode = PaddingMode::PKCS7);

  // Decrypts `data` where it lies (the hot-update loader's own download buffer, no second
  // array); returns the plaintext length, 0 (logged) on any failure, as the empty array.
  static std::size_t AesDecryptInPlace(std::span<std::uint8_t> data, ByteSpan key,
                                       CipherMode cipherMode = CipherMode::ECB,
                                       PaddingMode paddingMode = PaddingMode::PKCS7);
  // Plaintext of data[offset, offset + length); empty (logged) on any failure.
  static Bytes AesDecrypt(ByteSpan data, ByteSpan key, std::int32_t offset, std::int32_t length,
                          CipherMode cipherMode = CipherMode::ECB, PaddingMode paddingMode = PaddingMode::PKCS7);
  // Plaintext of all of data.
  static Bytes AesDecrypt(ByteSpan data, ByteSpan key, CipherMode cipherMode = CipherMode::ECB,
                          PaddingMode paddingMode = PaddingMode::PKCS7);
  // Plaintext of all of data under the key's UTF-8 bytes.
  static Bytes AesDecrypt(ByteSpan data, std::string_view key, CipherMode cipherMode = CipherMode::ECB,
                          PaddingMode paddingMode = PaddingMode::PKCS7);

  // Base64 of the AES-ECB-PKCS7 ciphertext of value's UTF-8 bytes ("" after a logged failure).
  static std::string EncryptStr(std::string_view value, std::string_view key);
  // Text of the decrypted Base64 value ("" after a logged failure). Throws platform::Base64Error
  // when value is not Base64.
  static std::string DecryptStr(std::string_view value, std::string_view key);

  // [key length, high byte][low byte][key][source XOR repeated key]. Throws std::out_of_range for
  // an empty key with a non-empty source, std::length_error for a key over 65535 bytes.
  static Bytes SimpleEncrypt(ByteSpan source, ByteSpan keys);
  // The source of SimpleEncrypt's output. Throws std::out_of_range on a header or key length
  // that does not fit the data.
  static Bytes SimpleDecrypt(ByteSpan source);
};
