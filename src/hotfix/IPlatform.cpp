#include "hotfix/IPlatform.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace Vexil::Resources {
namespace {

namespace fs = std::filesystem;

// True when `path` is `folder` or lies inside it (both in canonical form).
bool isWithin(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

[[noreturn]] void refuse(const char* why, const fs::path& src, const fs::path& tar, std::errc code) {
  throw fs::filesystem_error(std::string("CopyFolder refused: ") + why, src, tar, std::make_error_code(code));
}

// `open` holds the canonical folders being copied, outermost first.
void copyFolder(const fs::path& src, const fs::path& tar, std::vector<fs::path>& open) {
  const fs::path source = fs::canonical(src);
  if (std::find(open.begin(), open.end(), source) != open.end()) {
    refuse("a link leads back into a folder being copied", src, tar, std::errc::too_many_symbolic_link_levels);
  }
  if (isWithin(fs::weakly_canonical(tar), source)) {
    refuse("the target lies inside the source", src, tar, std::errc::invalid_argument);
  }
  fs::create_directories(tar);

  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(src)) {
    (entry.is_directory() ? folders : files).push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());

  for (const fs::path& file : files) fs::copy_file(file, tar / file.filename(), fs::copy_options::overwrite_existing);
  open.push_back(source);
  for (const fs::path& folder : folders) copyFolder(folder, tar / folder.filename(), open);
  open.pop_back();
}

}  // namespace

void IPlatform::CopyFolder(const fs::path& srcPath, const fs::path& tarPath) {
  std::error_code ignored;
  if (!fs::is_directory(srcPath, ignored)) {
    platform::Log::write(platform::LogLevel::Log, "CopyFolder is finish.");
    return;
  }
  std::vector<fs::path> open;
  copyFolder(srcPath, tarPath, open);
}

}  // namespace Vexil::Resources
