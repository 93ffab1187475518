// The asset bundle file format: the kinds of asset a bundle holds, the table of contents the
// reader checks, and the reader itself (the layout is described in BundleFormat.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bundles/BundleSource.h"

namespace platform {

enum class AssetKind : std::uint8_t {
  Text = 1,            // UTF-8 text, loaded as a TextAsset
  Texture = 2,         // PNG bytes, decoded into a Texture on load
  Material = 3,        // JSON: shader name, pass count, properties
  ObjectTemplate = 4,  // JSON in the scene data form: objects with components and children
  Scene = 5,           // JSON in the scene data form, loaded through the SceneManager
};

// Name of a kind ("text", "texture", ...) for messages and listings.
std::string_view toString(AssetKind kind);

inline constexpr char kBundleMagic[4] = {'V', 'X', 'A', 'B'};
inline constexpr std::uint16_t kBundleFormatVersion = 1;
inline constexpr std::size_t kBundleHeaderSize = 16;
inline constexpr std::size_t kTocEntryFixedSize = 24;

struct TocEntry {
  AssetKind kind;
  std::string path;  // as written by the publisher
  std::uint64_t offset;
  std::uint64_t length;
};

// A checked table of contents: every entry's range lies within the source.
struct BundleToc {
  std::vector<TocEntry> entries;  // in file order
  // lowerAssetPath(entry.path) -> index into entries
  std::unordered_map<std::string, std::size_t> byLowerPath;

  // The entry for a path (compared case-insensitively), or null.
  const TocEntry* find(std::string_view path) const;
};

// Reads and checks the header and table of contents; throws BundleError naming the source
// and the fault. Never reads outside the source.
BundleToc readBundleToc(const BundleSource& source);

// Reads one entry's payload (its range was checked by readBundleToc).
std::vector<std::byte> readPayload(const BundleSource& source, const TocEntry& entry);

}  // namespace platform
