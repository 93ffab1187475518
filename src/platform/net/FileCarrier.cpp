/*
 * Serves a request from a local file. pathOf turns the address into a path, start opens and checks
 * the file, and each pump then moves one chunk through the size limit into the sink. An open fd_
 * means the transfer is still running: each ending closes it before finishing the transfer, so a
 * later pump returns false at once.
 */
#include "platform/net/FileCarrier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/net/AddressText.h"

namespace platform::net {

namespace {

// The most one pump reads, which bounds both the buffer and the time spent per call.
constexpr std::size_t kChunk = 256 * 1024;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// An empty result means the address names no local file. A plain absolute path is returned as it
// stands, without percent decoding.
std::string FileCarrier::pathOf(const std::string& url) {
  if (url.starts_with("/")) return url;
  if (!startsWithNoCase(url, "file://")) return {};
  std::string rest = url.substr(7);
  // Drops the nine letters of "localhost" but keeps the slash: "localhost/tmp/a" becomes "/tmp/a".
  if (startsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
  if (!rest.starts_with("/")) return {};  // a host other than this machine
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // "%20" gives 2 * 16 + 0 = 32, a space. A percent sign without two hex digits after it is
    // copied literally.
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 &&
        hexValue(rest[i + 2]) >= 0) {
      char decoded = static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      // A zero byte would end the path early when it reaches open as a C string, naming a
      // different file.
      if (decoded == '\0') return {};
      path += decoded;
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

FileCarrier::FileCarrier(std::shared_ptr<Transfer> transfer, std::string path)
    : Carrier(std::move(transfer)), path_(std::move(path)) {}

FileCarrier::~FileCarrier() { closeFile(); }

void FileCarrier::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FileCarrier::start() {
  Transfer& t = transfer();
  // A missing or unreadable file is a connection failure: the address leads nowhere.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    t.finish(WebResult::ConnectionFailure, 0,
             "Cannot open file " + path_ + ": " + std::strerror(errno));
    return;
  }
  struct stat info {};
  // A directory can be opened for reading too, so a successful open alone does not prove there is
  // a body to read.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    closeFile();
    t.finish(WebResult::ConnectionFailure, 0, "Cannot open file " + path_ + ": not a regular file");
    return;
  }
  if (!t.admits(static_cast<std::uint64_t>(info.st_size), true)) {
    closeFile();
    t.finish(WebResult::DataFailure, 0, t.limitFailure);
    return;
  }
  t.expected.store(info.st_size, std::memory_order_relaxed);
  if (t.sink) t.sink->expect(static_cast<std::uint64_t>(info.st_size));
  buffer_.resize(kChunk);
}

bool FileCarrier::pump() {
  if (fd_ < 0) return false;
  Transfer& t = transfer();
  ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
  // A signal interrupted the read before any byte came; asking to be called again retries it.
  if (n < 0 && errno == EINTR) return true;
  if (n < 0) {
    // The file opened but its bytes could not be read whole.
    std::string message = "Cannot read file " + path_ + ": " + std::strerror(errno);
    closeFile();
    t.finish(WebResult::DataFailure, 0, std::move(message));
    return false;
  }
  // Zero bytes means end of file. An empty file gets here on its first pump and succeeds without a
  // sink write.
  if (n == 0) {
    closeFile();
    t.finish(WebResult::Success, 0, {});
    return false;
  }
  // Counts the new chunk before the sink sees it. The check in start is not enough, because the
  // file may grow while it is being read.
  if (!t.admits(t.received.load(std::memory_order_relaxed) + static_cast<std::uint64_t>(n), false)) {
    closeFile();
    t.finish(WebResult::DataFailure, 0, t.limitFailure);
    return false;
  }
  if (t.sink && !t.sink->write(buffer_.data(), static_cast<std::size_t>(n))) {
    closeFile();
    t.finish(WebResult::DataFailure, 0, t.sink->failure());
    return false;
  }
  // Counted only after the sink took the bytes, so a refused chunk never shows as received.
  t.received.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
  return true;
}

void FileCarrier::cancel() {
  closeFile();
  transfer().finish(WebResult::ConnectionFailure, 0, kAbortedText);
}

}  // namespace platform::net
