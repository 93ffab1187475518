// Builds the bytes of a bundle file (the layout is in BundleFormat.cpp). Used by the
// publisher and by tests that need bundles, well formed or not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/BundleFormat.h"

namespace platform {

class BundleWriter {
 public:
  // Adds one asset; throws BundleError on an empty path or a path already added
  // (compared case-insensitively, as the reader does).
  void add(AssetKind kind, std::string path, std::vector<std::byte> payload);
  void add(AssetKind kind, std::string path, std::string_view payload);
  // The whole file: header, table of contents, payloads in the order added. The same
  // assets in the same order always give the same bytes.
  std::vector<std::byte> bytes() const;

 private:
  struct Item {
    AssetKind kind;
    std::string path;
    std::vector<std::byte> payload;
  };
  std::vector<Item> m_items;
};

}  // namespace platform
