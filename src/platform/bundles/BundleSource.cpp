/*
 * Supplies bundle bytes from an open file or from a memory buffer. Either source fills the whole
 * requested span or throws, so callers never handle a partial read. Reads change no member, and
 * the size reported for a file is the one taken when it was opened.
 */
#include "platform/bundles/BundleSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bundles/BundleError.h"

namespace platform {

FileBundleSource::FileBundleSource(const std::filesystem::path& path) : m_name(path.string()) {
  m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) throw BundleError(m_name + ": cannot open bundle file: " + std::strerror(errno));
  struct stat info {};
  if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(m_fd);
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // here.
    m_fd = -1;
    throw BundleError(m_name + ": not a regular file");
  }
  m_size = static_cast<std::uint64_t>(info.st_size);
}

FileBundleSource::~FileBundleSource() {
  if (m_fd >= 0) ::close(m_fd);
}

void FileBundleSource::read(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    // pread may return less than asked: if 6 of 10 bytes arrive, the next round asks for 4 at
    // offset + 6. It leaves the shared file position alone, which lets threads read through one
    // descriptor.
    const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw BundleError(m_name + ": read failed: " + std::strerror(errno));
    if (got == 0) throw BundleError(m_name + ": file is shorter than when it was opened");
    done += static_cast<std::size_t>(got);
  }
}

MemoryBundleSource::MemoryBundleSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

MemoryBundleSource::MemoryBundleSource(std::span<const std::byte> bytes)
    : m_bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
              reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size()) {}

void MemoryBundleSource::read(std::uint64_t offset, std::span<std::byte> out) const {
  // The reader checks ranges before reading; this guard keeps a faulty caller from UB.
  if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset)
    throw BundleError(m_name + ": read past the end of the bundle");
  // An empty span or vector may have a null data pointer, which memcpy must not be given even for
  // zero bytes.
  if (!out.empty()) std::memcpy(out.data(), m_bytes.data() + offset, out.size());
}

}  // namespace platform
