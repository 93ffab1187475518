#include "platform/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>
#include <system_error>

namespace platform {

namespace {

std::string describeErrno(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " '" + path.string() + "': " + std::strerror(error);
}

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  int release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

void writeFully(int fd, const std::byte* data, std::size_t size, const std::filesystem::path& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(describeErrno("Cannot write", path, errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::atomic<unsigned> g_tempCounter{0};

}  // namespace

Bytes Files::readAllBytes(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw FileError(describeErrno("Cannot open", path, errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw FileError(describeErrno("Cannot read", path, errno));
  if (S_ISDIR(info.st_mode)) throw FileError("Cannot read '" + path.string() + "': it is a folder");
  Bytes out;
  out.reserve(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
  std::byte buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(describeErrno("Cannot read", path, errno));
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  return out;
}

std::string Files::readAllText(const std::filesystem::path& path) {
  const Bytes bytes = readAllBytes(path);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Files::writeAllBytes(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) throw FileError(describeErrno("Cannot create", path, errno));
  writeFully(fd.get(), bytes.data(), bytes.size(), path);
  if (::close(fd.release()) != 0) throw FileError(describeErrno("Cannot write", path, errno));
}

void Files::writeAllText(const std::filesystem::path& path, std::string_view text) {
  writeAllBytes(path, std::as_bytes(std::span(text.data(), text.size())));
}

void Files::replaceAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict for "." + std::string&&.
  std::string tempName = ".";
  tempName.append(path.filename().string())
      .append(".tmp-")
      .append(std::to_string(::getpid()))
      .append("-")
      .append(std::to_string(g_tempCounter.fetch_add(1)));
  const std::filesystem::path temp = folder / tempName;
  {
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw FileError(describeErrno("Cannot create", temp, errno));
    try {
      writeFully(fd.get(), bytes.data(), bytes.size(), temp);
      // The content must be on disk before the name points at it.
      if (::fsync(fd.get()) != 0) throw FileError(describeErrno("Cannot flush", temp, errno));
      if (::close(fd.release()) != 0) throw FileError(describeErrno("Cannot write", temp, errno));
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw FileError(describeErrno("Cannot replace", path, error));
  }
  // Make the rename itself durable.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

std::optional<int> Files::temporaryOwner(std::string_view fileName) {
  if (fileName.size() < 2 || fileName.front() != '.') return std::nullopt;
  const auto mark = fileName.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view rest = fileName.substr(mark + 5);
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  const std::string_view pid = rest.substr(0, dash);
  std::string_view number = rest.substr(dash + 1);
  if (!number.empty() && number.front() == 'f') number.remove_prefix(1);
  const auto digits = [](std::string_view text, std::size_t most) {
    return !text.empty() && text.size() <= most && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(pid, 9) || !digits(number, 18)) return std::nullopt;
  return std::stoi(std::string(pid));
}

std::size_t Files::removeLeftoverTemporaries(const std::filesystem::path& folder) {
  const int self = static_cast<int>(::getpid());
  std::size_t removed = 0;
  for (const std::filesystem::path& file : listFiles(folder)) {
    const auto owner = temporaryOwner(file.filename().string());
    if (!owner || *owner == self) continue;
    // Still running: its write may be under way.
    if (::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH) continue;
    if (remove(file)) ++removed;
  }
  return removed;
}

void Files::replaceAtomically(const std::filesystem::path& path, std::string_view text) {
  replaceAtomically(path, std::as_bytes(std::span(text.data(), text.size())));
}

std::shared_ptr<BackgroundOperation<Bytes>> Files::readAllBytesAsync(std::filesystem::path path) {
  return BackgroundOperation<Bytes>::run([path = std::move(path)] { return readAllBytes(path); });
}

std::shared_ptr<BackgroundOperation<void>> Files::writeAllBytesAsync(std::filesystem::path path, Bytes bytes) {
  return BackgroundOperation<void>::run(
      [path = std::move(path), bytes = std::move(bytes)] { replaceAtomically(path, bytes); });
}

std::shared_ptr<BackgroundOperation<void>> Files::writeAllBytesAsync(std::filesystem::path path,
                                                                    std::vector<std::uint8_t> bytes) {
  return BackgroundOperation<void>::run([path = std::move(path), bytes = std::move(bytes)] {
    replaceAtomically(path, std::as_bytes(std::span(bytes.data(), bytes.size())));
  });
}

bool Files::createFolders(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

std::vector<std::filesystem::path> Files::listFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return out;
  for (const auto& entry : it) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) out.push_back(entry.path());
  }
  return out;
}

bool Files::holdsExactly(const std::filesystem::path& path, std::string_view bytes) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != bytes.size())
    return false;
  char buffer[65536];
  std::size_t at = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return at == bytes.size();
    const auto got = static_cast<std::size_t>(n);
    if (at + got > bytes.size() || bytes.compare(at, got, std::string_view(buffer, got)) != 0) return false;
    at += got;
  }
}

bool Files::exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Files::fileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Files::folderExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool Files::remove(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

std::uintmax_t Files::removeAll(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t n = std::filesystem::remove_all(path, ec);
  return n == static_cast<std::uintmax_t>(-1) ? 0 : n;
}

}  // namespace platform
