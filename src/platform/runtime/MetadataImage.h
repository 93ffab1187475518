// The supplementary-metadata image: what a metadata module holds once decrypted. It names the
// host module (a module compiled ahead of time into the app) whose generic code it completes,
// and lists the generic instances (types and methods, as text) it provides metadata for.
//
// Layout, integers little-endian:
//   offset  size  field
//   0       4     magic "VXMD"
//   4       2     format version: 1
//   6       2     length H of the host module name, 1-1024
//   8       H     host module name, UTF-8
//   8+H     4     number N of entries, at most 1,000,000
//   ...           N entries, each a 2-byte length L (1-4096) and L bytes of UTF-8 text such as
//                 "std::vector<Game::Item>"; no entry twice
//   Nothing follows the last entry. No text contains a NUL byte.
//
// A debug-symbol file may come beside an image: magic "VXDS", version 1 (2 bytes), the host
// module name as above (2-byte length and text, equal to the image's), then free content.
//
// MetadataImage holds an image as owned text (for writing one); MetadataImageView reads one in
// place, without a copy per entry, and can look entries up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/MetadataLoadResult.h"

namespace platform {

struct MetadataImage {
  static constexpr std::uint16_t kVersion = 1;

  std::string hostModule;
  std::vector<std::string> entries;

  // The image's bytes. Throws std::invalid_argument when a name or count is out of the
  // format's bounds.
  std::vector<std::uint8_t> encode() const;
  // A debug-symbol file for this image, with `content` after the header.
  std::vector<std::uint8_t> encodeDebugSymbols(std::span<const std::uint8_t> content = {}) const;

  // Reads `bytes` into `out`: Loaded, BadImage or NotImplemented (a later format version).
  static MetadataLoadResult decode(std::span<const std::uint8_t> bytes, MetadataImage& out);
  // True when `bytes` is a debug-symbol file of the host module `hostModule`.
  static bool isDebugSymbolsFor(std::span<const std::uint8_t> bytes, std::string_view hostModule);
};

// An image read in place: its texts are views into the bytes it was read from and stay valid
// as long as those bytes do.
class MetadataImageView {
 public:
  // Reads `bytes` into `out`, with the same checks and results as MetadataImage::decode.
  static MetadataLoadResult decode(std::span<const std::uint8_t> bytes, MetadataImageView& out);

  // The host module name.
  std::string_view hostModule() const { return m_host; }
  // The entries, as the image lists them.
  const std::vector<std::string_view>& entries() const { return m_entries; }
  // True when the image lists `entry`.
  bool contains(std::string_view entry) const;

 private:
  // Adds m_entries[index] to the lookup table; false when it is there already.
  bool index(std::uint32_t index);

  std::string_view m_host;
  std::vector<std::string_view> m_entries;
  // Open addressing over m_entries: each slot is an entry's index + 1, or 0 when free.
  std::vector<std::uint32_t> m_slots;
};

}  // namespace platform
