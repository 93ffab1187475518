// The name a file has on the download server: its name without folder part and extension, ".",
// the hash, then the extension (the last dot and what follows; none when the name has no dot or
// ends in one). ui_main.ab with 3f2a -> ui_main.3f2a.ab; base with h1 -> base.h1. Bundles, the
// hot-update modules and the publisher that lays them out share it.
#pragma once

#include <string>
#include <string_view>

namespace Patchway::Runtime {

std::string HashedDownloadName(std::string_view fileName, std::string_view hash);

}  // namespace Patchway::Runtime
