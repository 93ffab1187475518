// Bundle file layout. All integers are little-endian.
//
//   header (16 bytes)
//     0   4  magic "VXAB"
//     4   2  format version (1)
//     6   2  reserved, 0
//     8   4  entry count
//     12  4  table-of-contents length in bytes
//   table of contents (starts at 16; exactly `length` bytes of back-to-back entries)
//     0   1  asset kind (AssetKind)
//     1   3  reserved, 0
//     4   4  path length n (bytes of UTF-8)
//     8   8  payload offset from the start of the file
//     16  8  payload length
//     24  n  asset path
//   payloads (anywhere after the table of contents)
//
// Every count, offset and length comes from outside, so each is checked against the file
// size (without overflow) before anything is allocated or read; paths must be unique after
// lower-casing.
#include "platform/bundles/BundleFormat.h"

#include <array>
#include <cstring>

#include "platform/bundles/AssetPath.h"
#include "platform/bundles/BundleError.h"

namespace platform {
namespace {

std::uint64_t readLE(const std::byte* data, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(data[i]) << (8 * i);
  return value;
}

bool knownKind(std::uint8_t kind) { return kind >= 1 && kind <= 5; }

[[noreturn]] void fail(const BundleSource& source, const std::string& what) {
  throw BundleError(source.describe() + ": " + what);
}

}  // namespace

std::string_view toString(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text: return "text";
    case AssetKind::Texture: return "texture";
    case AssetKind::Material: return "material";
    case AssetKind::ObjectTemplate: return "object template";
    case AssetKind::Scene: return "scene";
  }
  return "unknown";
}

const TocEntry* BundleToc::find(std::string_view path) const {
  const auto it = byLowerPath.find(lowerAssetPath(path));
  return it == byLowerPath.end() ? nullptr : &entries[it->second];
}

BundleToc readBundleToc(const BundleSource& source) {
  const std::uint64_t fileSize = source.size();
  if (fileSize == 0) fail(source, "empty file is not an asset bundle");
  if (fileSize < kBundleHeaderSize) fail(source, "file too short for a bundle header");

  std::array<std::byte, kBundleHeaderSize> header{};
  source.read(0, header);
  if (std::memcmp(header.data(), kBundleMagic, sizeof kBundleMagic) != 0) fail(source, "not an asset bundle (bad magic)");
  const auto version = readLE(header.data() + 4, 2);
  if (version != kBundleFormatVersion)
    fail(source, "unsupported bundle format version " + std::to_string(version));
  const std::uint64_t count = readLE(header.data() + 8, 4);
  const std::uint64_t tocLength = readLE(header.data() + 12, 4);
  if (tocLength > fileSize - kBundleHeaderSize) fail(source, "table of contents runs past the end of the file");
  if (count > tocLength / kTocEntryFixedSize) fail(source, "entry count does not fit the table of contents");

  std::vector<std::byte> toc(static_cast<std::size_t>(tocLength));
  source.read(kBundleHeaderSize, toc);
  const std::uint64_t payloadStart = kBundleHeaderSize + tocLength;

  BundleToc result;
  result.entries.reserve(static_cast<std::size_t>(count));
  std::size_t pos = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string where = "entry " + std::to_string(i) + ": ";
    if (toc.size() - pos < kTocEntryFixedSize) fail(source, where + "runs past the table of contents");
    const std::byte* raw = toc.data() + pos;
    const auto kind = static_cast<std::uint8_t>(raw[0]);
    const std::uint64_t pathLength = readLE(raw + 4, 4);
    const std::uint64_t offset = readLE(raw + 8, 8);
    const std::uint64_t length = readLE(raw + 16, 8);
    pos += kTocEntryFixedSize;
    if (!knownKind(kind)) fail(source, where + "unknown asset kind " + std::to_string(kind));
    if (pathLength == 0) fail(source, where + "empty asset path");
    if (pathLength > toc.size() - pos) fail(source, where + "path runs past the table of contents");
    if (offset < payloadStart || offset > fileSize) fail(source, where + "payload offset outside the payload area");
    if (length > fileSize - offset) fail(source, where + "payload runs past the end of the file");
    std::string path(reinterpret_cast<const char*>(toc.data() + pos), static_cast<std::size_t>(pathLength));
    pos += static_cast<std::size_t>(pathLength);
    if (!result.byLowerPath.emplace(lowerAssetPath(path), result.entries.size()).second)
      fail(source, where + "duplicate asset path \"" + path + "\"");
    result.entries.push_back(TocEntry{static_cast<AssetKind>(kind), std::move(path), offset, length});
  }
  if (pos != toc.size()) fail(source, "table of contents has bytes after its last entry");
  return result;
}

std::vector<std::byte> readPayload(const BundleSource& source, const TocEntry& entry) {
  std::vector<std::byte> bytes(static_cast<std::size_t>(entry.length));
  source.read(entry.offset, bytes);
  return bytes;
}

}  // namespace platform
