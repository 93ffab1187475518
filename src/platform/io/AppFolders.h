// The app's three folders. On a phone the engine knows them; here they come from the command
// line (configure), with defaults under the build tree:
//   persistentDataPath()  writable, survives restarts        default <build>/appdata/persistent
//   packageAssetsPath()   the app package's read-only assets  default <build>/appdata/package
//   resourcesPath()       resource folders loaded by name     default <build>/appdata/resources
// Set once at start-up, before other threads read them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class AppFolders {
 public:
  // Empty paths keep the current setting.
  static void configure(const std::filesystem::path& persistentData, const std::filesystem::path& packageAssets,
                        const std::filesystem::path& resources);
  static void setPersistentDataPath(const std::filesystem::path& path);
  static void setPackageAssetsPath(const std::filesystem::path& path);
  static void setResourcesPath(const std::filesystem::path& path);

  static std::filesystem::path persistentDataPath();
  static std::filesystem::path packageAssetsPath();
  static std::filesystem::path resourcesPath();

  // True when `relative` is a plain relative path that stays inside its folder: no
  // absolute path, drive prefix, backslash, "..", or empty segment.
  static bool isContained(std::string_view relative);
};

}  // namespace platform
