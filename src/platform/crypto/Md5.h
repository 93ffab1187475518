// MD5 digests of byte arrays and of whole files (files are streamed through a fixed buffer,
// so memory stays bounded whatever the file size). One object may hash many inputs in turn.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/crypto/CryptoError.h"

namespace platform {

class Md5 {
 public:
  using Digest = std::array<std::uint8_t, 16>;

  Md5();
  Md5(Md5&&) noexcept;
  Md5& operator=(Md5&&) noexcept;
  ~Md5();

  // Adds bytes to the running digest.
  void update(std::span<const std::uint8_t> bytes);
  // Adds every byte of the file. Throws std::filesystem::filesystem_error when it cannot be read.
  void updateFile(const std::filesystem::path& path);
  // The digest of everything added since the last finish; the object starts over.
  Digest finish();

  // Digest of `bytes`.
  static Digest of(std::span<const std::uint8_t> bytes);
  // Digest of the whole file. Throws std::filesystem::filesystem_error.
  static Digest ofFile(const std::filesystem::path& path);
  // 32 lower-case hexadecimal digits, high digit of each byte first.
  static std::string toHex(const Digest& digest);
  // The same into `out`, replacing what it held (one text buffer can serve many digests).
  static void toHex(const Digest& digest, std::string& out);

 private:
  struct CtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
  };
  void restart();
  std::unique_ptr<EVP_MD_CTX, CtxFree> m_ctx;
};

}  // namespace platform
