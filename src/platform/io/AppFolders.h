// The app's three folders. On a phone the engine knows them; here they come from the command
// line (configure), with defaults under the build tree:
//   persistentDataFolder()  writable, survives restarts        default <build>/appdata/persistent
//   packageAssetsFolder()   the app package's read-only assets  default <build>/appdata/package
//   resourcesFolder()       resource folders loaded by name     default <build>/appdata/resources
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
  static void setPersistentDataFolder(const std::filesystem::path& path);
  static void setPackageAssetsFolder(const std::filesystem::path& path);
  static void setResourcesFolder(const std::filesystem::path& path);

  static std::filesystem::path persistentDataFolder();
  static std::filesystem::path packageAssetsFolder();
  static std::filesystem::path resourcesFolder();

  // True when `relative` is a plain relative path that stays inside its folder: no
  // absolute path, drive prefix, backslash, "..", or empty segment.
  static bool isContained(std::string_view relative);
};

}  // namespace platform
