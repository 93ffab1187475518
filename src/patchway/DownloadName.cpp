/*
 * Derives a file's server name purely from its two arguments.
 */
#include "patchway/DownloadName.h"

namespace Patchway::Runtime {

std::string HashedDownloadName(std::string_view fileName, std::string_view hash) {
  const auto slash = fileName.find_last_of("/\\");
  // Stripped before the dot search, so v1.2/base with h1 gives base.h1, not a split at the
  // folder's dot.
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const auto dot = fileName.rfind('.');
  const bool hasExtension = dot != std::string_view::npos && dot + 1 < fileName.size();
  std::string name(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
  name += '.';
  name += hash;
  if (hasExtension) name += fileName.substr(dot);
  return name;
}

}  // namespace Patchway::Runtime
