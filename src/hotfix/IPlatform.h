// IPlatform: the folder copy offered to the downloaded code (a plain class, despite its name).
#pragma once

#include <filesystem>

namespace Vexil::Resources {

class IPlatform {
 public:
  // Copies the files directly inside `srcPath` into `tarPath` (made when missing), overwriting
  // files of the same name and keeping others, then each subfolder the same way, recursively.
  // A `srcPath` that is no folder copies nothing and logs "CopyFolder is finish.". A target
  // inside the source, or a link that leads back into a folder being copied (or into the
  // target), is refused with std::filesystem::filesystem_error before that folder is copied,
  // as any other file error is raised; what was copied before it stays.
  static void CopyFolder(const std::filesystem::path& srcPath, const std::filesystem::path& tarPath);
};

}  // namespace Vexil::Resources
