#include "platform/io/AppFolders.h"

#include <mutex>

#include "platform/PlatformSettings.h"

namespace platform {

namespace {
struct Folders {
  std::mutex mutex;
  std::filesystem::path persistent;
  std::filesystem::path package;
  std::filesystem::path resources;
  Folders() {
    const std::filesystem::path base = std::filesystem::path(platform::build::kBinaryDir) / "appdata";
    persistent = base / "persistent";
    package = base / "package";
    resources = base / "resources";
  }
};

Folders& folders() {
  static Folders f;
  return f;
}
}  // namespace

void AppFolders::configure(const std::filesystem::path& persistentData, const std::filesystem::path& packageAssets,
                           const std::filesystem::path& resources) {
  if (!persistentData.empty()) setPersistentDataFolder(persistentData);
  if (!packageAssets.empty()) setPackageAssetsFolder(packageAssets);
  if (!resources.empty()) setResourcesFolder(resources);
}

void AppFolders::setPersistentDataFolder(const std::filesystem::path& path) {
  std::lock_guard lock(folders().mutex);
  folders().persistent = path;
}

void AppFolders::setPackageAssetsFolder(const std::filesystem::path& path) {
  std::lock_guard lock(folders().mutex);
  folders().package = path;
}

void AppFolders::setResourcesFolder(const std::filesystem::path& path) {
  std::lock_guard lock(folders().mutex);
  folders().resources = path;
}

std::filesystem::path AppFolders::persistentDataFolder() {
  std::lock_guard lock(folders().mutex);
  return folders().persistent;
}

std::filesystem::path AppFolders::packageAssetsFolder() {
  std::lock_guard lock(folders().mutex);
  return folders().package;
}

std::filesystem::path AppFolders::resourcesFolder() {
  std::lock_guard lock(folders().mutex);
  return folders().resources;
}

bool AppFolders::isContained(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  if (relative.find('\\') != std::string_view::npos || relative.find(':') != std::string_view::npos) return false;
  if (relative.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t slash = relative.find('/', start);
    const std::string_view segment =
        relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace platform
