// The update flow's states, in the order the flow passes through them.
#pragma once

#include <cstdint>

namespace Patchway::Runtime {

enum class EnumPatchwayState : std::int32_t {
  Idle = 0,                   // the flow has started; nothing is fetched yet
  FetchRemoteVersion = 1,     // the remote manifest is being fetched
  CheckDownloadManifest = 2,  // the remote manifest has arrived and is compared with the local one
  Downloading = 3,            // the changed bundles are being downloaded
  Complete = 4,               // the local bundles are up to date and the bundle manager is built
};

}  // namespace Patchway::Runtime
