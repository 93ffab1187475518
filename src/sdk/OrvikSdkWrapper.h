// OrvikSdkWrapper: the launcher's side of the Orvik aggregation SDK, one shared instance. The
// SDK bridges build on it; the version check reads the channel type from it. On a desktop
// build no SDK runs, and what the SDK would report comes from the app package's settings
// asset "OrvikSdkSettings" (OrvikSdkSettings.h). Frame thread only.
#pragma once

#include <cstdint>

namespace Orvik {

class OrvikSdkWrapper {
 public:
  // The one shared instance.
  static OrvikSdkWrapper& getInstance();

  // The channel type the SDK reports for this app package (0 when the package sets none).
  std::int32_t getChannelType() const;

 private:
  OrvikSdkWrapper() = default;
};

}  // namespace Orvik
