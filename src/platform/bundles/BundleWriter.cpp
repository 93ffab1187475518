/*
 * Collects assets in memory and serialises them as one bundle: header, table of contents, then
 * payloads. Items keep the order in which they were added, and both the table and the payload area
 * follow it. Since bytes() changes nothing, it can be called again after further additions.
 */
#include "platform/bundles/BundleWriter.h"

#include <cstring>
#include <limits>

#include "platform/bundles/AssetPath.h"
#include "platform/bundles/BundleError.h"

namespace platform {
namespace {

void putLE(std::vector<std::byte>& out, std::uint64_t value, std::size_t width) {
  // Least significant byte first: 300 with width 2 gives 2C 01.
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void BundleWriter::add(AssetKind kind, std::string path, std::vector<std::byte> payload) {
  if (path.empty()) throw BundleError("bundle writer: empty asset path");
  const std::string lower = lowerAssetPath(path);
  // Paths that differ only in case count as duplicates, as they do for readBundleToc. Each add
  // lowers every stored path again, so its cost grows with the number of items.
  for (const Item& item : m_items)
    if (lowerAssetPath(item.path) == lower) throw BundleError("bundle writer: duplicate asset path \"" + path + "\"");
  m_items.push_back(Item{kind, std::move(path), std::move(payload)});
}

void BundleWriter::add(AssetKind kind, std::string path, std::string_view payload) {
  std::vector<std::byte> bytes(payload.size());
  if (!payload.empty()) std::memcpy(bytes.data(), payload.data(), payload.size());
  add(kind, std::move(path), std::move(bytes));
}

std::vector<std::byte> BundleWriter::bytes() const {
  // Payload offsets count from the start of the file, so the table's full size must be known
  // before its first entry is written.
  std::uint64_t tocLength = 0;
  for (const Item& item : m_items) tocLength += kTocEntryFixedSize + item.path.size();
  // The header stores both values in 4 bytes, and putLE would silently drop higher bits.
  if (tocLength > std::numeric_limits<std::uint32_t>::max() || m_items.size() > std::numeric_limits<std::uint32_t>::max())
    throw BundleError("bundle writer: table of contents too large");

  std::uint64_t payloadLength = 0;
  for (const Item& item : m_items) payloadLength += item.payload.size();
  std::vector<std::byte> out;
  out.reserve(static_cast<std::size_t>(kBundleHeaderSize + tocLength + payloadLength));
  for (const char c : kBundleMagic) out.push_back(static_cast<std::byte>(c));
  putLE(out, kBundleFormatVersion, 2);
  putLE(out, 0, 2);
  putLE(out, m_items.size(), 4);
  putLE(out, tocLength, 4);

  // With paths of 5 and 7 bytes the table takes 24 + 5 + 24 + 7 = 60 bytes, so the first payload
  // starts at 76; if it is 10 bytes long, the second starts at 86.
  std::uint64_t offset = kBundleHeaderSize + tocLength;
  for (const Item& item : m_items) {
    out.push_back(static_cast<std::byte>(item.kind));
    putLE(out, 0, 3);
    putLE(out, item.path.size(), 4);
    putLE(out, offset, 8);
    putLE(out, item.payload.size(), 8);
    const auto* path = reinterpret_cast<const std::byte*>(item.path.data());
    out.insert(out.end(), path, path + item.path.size());
    offset += item.payload.size();
  }
  // Payloads must follow in the same order as the entries, with no padding, or the offsets written
  // above would not match.
  for (const Item& item : m_items) out.insert(out.end(), item.payload.begin(), item.payload.end());
  return out;
}

}  // namespace platform
