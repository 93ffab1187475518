#include "platform/crypto/Md5.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/crypto/OpenSslAlgorithms.h"

namespace platform {
namespace {

constexpr std::size_t kFileBuffer = 256 * 1024;

struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void fileError(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

Md5::Md5() : m_ctx(EVP_MD_CTX_new()) {
  if (!m_ctx) throw CryptoError("cannot create a digest context: " + openssl::takeErrors());
  restart();
}

Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;
Md5::~Md5() = default;

void Md5::restart() {
  if (EVP_DigestInit_ex2(m_ctx.get(), &openssl::md5Digest(), nullptr) != 1) {
    throw CryptoError("cannot start MD5: " + openssl::takeErrors());
  }
}

void Md5::update(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  if (EVP_DigestUpdate(m_ctx.get(), bytes.data(), bytes.size()) != 1) {
    throw CryptoError("MD5 failed: " + openssl::takeErrors());
  }
}

void Md5::updateFile(const std::filesystem::path& path) {
  FileHandle file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) fileError("cannot open file for MD5", path, errno);
  ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  auto buffer = std::make_unique<std::uint8_t[]>(kFileBuffer);
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer.get(), kFileBuffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      fileError("cannot read file for MD5", path, errno);
    }
    if (n == 0) return;
    update({buffer.get(), static_cast<std::size_t>(n)});
  }
}

Md5::Digest Md5::finish() {
  Digest digest{};
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(m_ctx.get(), digest.data(), &size) != 1 || size != digest.size()) {
    throw CryptoError("MD5 failed: " + openssl::takeErrors());
  }
  restart();
  return digest;
}

Md5::Digest Md5::of(std::span<const std::uint8_t> bytes) {
  Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, &openssl::md5Digest(), nullptr) != 1 ||
      size != digest.size()) {
    throw CryptoError("MD5 failed: " + openssl::takeErrors());
  }
  return digest;
}

Md5::Digest Md5::ofFile(const std::filesystem::path& path) {
  Md5 md5;
  md5.updateFile(path);
  return md5.finish();
}

std::string Md5::toHex(const Digest& digest) {
  std::string text;
  toHex(digest, text);
  return text;
}

void Md5::toHex(const Digest& digest, std::string& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out.assign(digest.size() * 2, '0');
  for (std::size_t i = 0; i < digest.size(); ++i) {
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 0xF];
  }
}

}  // namespace platform
