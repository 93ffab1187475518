// Where tests leave PNG frames for a person to look at: <build>/test-frames/<suite>/<name>.png.
// Header only.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/PlatformSettings.h"

namespace vexil::test {

// The path of frame `name` of `suite`; the folder is made.
inline std::filesystem::path testFramePath(std::string_view suite, std::string_view name) {
  const std::filesystem::path folder = std::filesystem::path(platform::build::kBinaryDir) / "test-frames" / suite;
  std::filesystem::create_directories(folder);
  return folder / (std::string(name) + ".png");
}

}  // namespace vexil::test
