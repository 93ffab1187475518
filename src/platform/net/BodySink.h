// Where a web request's body goes as it arrives: memory (the default) or a file, so a large
// download needs no more memory than one network buffer.
//
//   BodySink    the interface the network thread writes through
//   MemorySink  keeps the body in a byte vector
//   FileSink    streams the body into a file; keeps it only when the request succeeded
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Receives a body on the network thread. One transfer at a time; no locking needed.
class BodySink {
 public:
  virtual ~BodySink() = default;
  // Announced body size, when the server or file system tells it before the bytes come.
  virtual void expect(std::uint64_t size) { (void)size; }
  // Takes the next bytes. False stops the transfer as a data failure (see `failure`).
  virtual bool write(const char* bytes, std::size_t size) = 0;
  // Called once at the end. `success` false means the request failed: a sink may drop what it
  // has. Returning false turns a successful request into a data failure.
  virtual bool close(bool success) = 0;
  // Why the last write or close failed.
  virtual std::string failure() const { return {}; }
  // The body, when the sink keeps it in memory; empty otherwise.
  virtual const std::vector<std::uint8_t>& bytes() const;
  // Moves the body kept in memory out; empty otherwise.
  virtual std::vector<std::uint8_t> takeBytes() { return {}; }
};

class MemorySink final : public BodySink {
 public:
  void expect(std::uint64_t size) override;
  bool write(const char* bytes, std::size_t size) override;
  bool close(bool success) override;
  std::string failure() const override { return failure_; }
  const std::vector<std::uint8_t>& bytes() const override { return bytes_; }
  std::vector<std::uint8_t> takeBytes() override { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::string failure_;
};

// Writes to `path` (give a temporary name and rename it into place after success: the file
// is flushed to disk before the request reports success). A failed request removes the file.
class FileSink final : public BodySink {
 public:
  explicit FileSink(std::filesystem::path path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  bool write(const char* bytes, std::size_t size) override;
  bool close(bool success) override;
  std::string failure() const override { return failure_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  bool open();
  bool fail(const std::string& what);

  std::filesystem::path path_;
  int fd_ = -1;
  bool closed_ = false;
  std::string failure_;
};

}  // namespace platform
