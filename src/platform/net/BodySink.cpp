#include "platform/net/BodySink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace platform {

const std::vector<std::uint8_t>& BodySink::bytes() const {
  static const std::vector<std::uint8_t> none;
  return none;
}

void MemorySink::expect(std::uint64_t size) {
  // The whole announced body at once, so it never moves while it grows (a moving body costs
  // twice its size). A request's body limit is checked before this is called; a lying header
  // of a request without one still cannot make it reserve more than this.
  constexpr std::uint64_t maxReserve = 1ull << 30;
  try {
    bytes_.reserve(static_cast<std::size_t>(std::min(size, maxReserve)));
  } catch (const std::bad_alloc&) {
    // Only a hint: the body grows as it comes, and fails the request if it cannot.
  }
}

bool MemorySink::write(const char* bytes, std::size_t size) {
  try {
    bytes_.insert(bytes_.end(), reinterpret_cast<const std::uint8_t*>(bytes),
                  reinterpret_cast<const std::uint8_t*>(bytes) + size);
  } catch (const std::bad_alloc&) {
    // Out of memory on the network thread: this request fails, the process goes on.
    failure_ = "Cannot hold a body of " + std::to_string(bytes_.size() + size) + " bytes in memory";
    std::vector<std::uint8_t>().swap(bytes_);
    return false;
  }
  return true;
}

bool MemorySink::close(bool) { return true; }

FileSink::FileSink(std::filesystem::path path) : path_(std::move(path)) {}

FileSink::~FileSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSink::fail(const std::string& what) {
  failure_ = what + " " + path_.string() + ": " + std::strerror(errno);
  return false;
}

bool FileSink::open() {
  if (fd_ >= 0) return true;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0 || fail("Cannot create");
}

bool FileSink::write(const char* bytes, std::size_t size) {
  if (!open()) return false;
  while (size > 0) {
    ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("Cannot write");
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FileSink::close(bool success) {
  if (closed_) return failure_.empty();
  closed_ = true;
  bool kept = success && open();
  if (kept && ::fsync(fd_) != 0) kept = fail("Cannot flush");
  if (fd_ >= 0 && ::close(fd_) != 0 && kept) kept = fail("Cannot close");
  fd_ = -1;
  if (!kept) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  return kept || !success;
}

}  // namespace platform
