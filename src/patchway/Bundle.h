// One entry of the bundle manifest: a bundle file with its asset paths, dependencies,
// content hash, size, optional group and flags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Patchway::Runtime {

class Bundle {
 public:
  // Lists are shared: CopyFrom makes both entries hold the same two lists.
  using TextList = std::shared_ptr<std::vector<std::string>>;

  // All fields empty: absent texts and lists, zero, false.
  Bundle() = default;

  std::optional<std::string> BundleName;  // file name, the entry's key in every manifest
  TextList Assets;                        // asset paths held by the bundle
  TextList Dependencies;                  // BundleNames that load with this one
  std::optional<std::string> Hash;        // content hash of the file, compared for equality only
  std::int64_t Size = 0;                  // file size in bytes
  std::optional<std::string> Group;       // optional group name
  bool OptionBundle = false;              // fetched on demand or with its group
  bool ShaderBundle = false;              // a bundle of shaders
  bool InstallBundle = false;             // carried and copied

  // Copies all nine fields; Assets and Dependencies are copied by reference.
  void CopyFrom(const Bundle& bundle);
};

}  // namespace Patchway::Runtime
