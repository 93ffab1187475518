// Where a bundle's bytes come from. The reader only asks for the size and for byte ranges
// that it has checked against that size, so a new source needs nothing else.
//
//   BundleSource        the interface
//   FileBundleSource    a file, read with positioned reads (safe from several threads)
//   MemoryBundleSource  bytes already in memory (the copies shipped in the app package)
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class BundleSource {
 public:
  virtual ~BundleSource() = default;
  // Total number of bytes.
  virtual std::uint64_t size() const = 0;
  // Fills `out` with the bytes at `offset`; the range lies within size(). Safe from any thread.
  virtual void read(std::uint64_t offset, std::span<std::byte> out) const = 0;
  // What error messages call the source: the file path or "<memory>".
  virtual const std::string& describe() const = 0;
};

class FileBundleSource final : public BundleSource {
 public:
  // Opens the file; throws BundleError when it cannot be opened.
  explicit FileBundleSource(const std::filesystem::path& path);
  ~FileBundleSource() override;
  FileBundleSource(const FileBundleSource&) = delete;
  FileBundleSource& operator=(const FileBundleSource&) = delete;

  std::uint64_t size() const override { return m_size; }
  void read(std::uint64_t offset, std::span<std::byte> out) const override;
  const std::string& describe() const override { return m_name; }

 private:
  int m_fd = -1;
  std::uint64_t m_size = 0;
  std::string m_name;
};

class MemoryBundleSource final : public BundleSource {
 public:
  // Takes the bytes over (a web request's body moves in without a copy).
  explicit MemoryBundleSource(std::vector<std::uint8_t> bytes);
  explicit MemoryBundleSource(std::span<const std::byte> bytes);

  std::uint64_t size() const override { return m_bytes.size(); }
  void read(std::uint64_t offset, std::span<std::byte> out) const override;
  const std::string& describe() const override { return m_name; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::string m_name = "<memory>";
};

}  // namespace platform
