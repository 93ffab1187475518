/*
 * Builds the download address from the current settings, afresh on every call.
 */
#include "patchway/PatchwaySetting.h"

#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {

std::string PatchwaySetting::GetDownloadUrl() const {
  return RootPath + "/" + SubPath + "/Bundles/" + PatchwayX::PlatformFoldName();
}

}  // namespace Patchway::Runtime
