#include "sdk/OrvikSdkWrapper.h"

#include "platform/io/Resources.h"
#include "sdk/OrvikSdkSettings.h"

namespace Orvik {

OrvikSdkWrapper& OrvikSdkWrapper::getInstance() {
  static OrvikSdkWrapper instance;
  return instance;
}

std::int32_t OrvikSdkWrapper::getChannelType() const {
  // Read on each call: the resource cache keeps the asset, and a reset engine loads it anew.
  const auto* settings = platform::Resources::load<OrvikSdkSettings>(OrvikSdkSettings::kAssetName);
  return settings != nullptr ? settings->ChannelType : 0;
}

}  // namespace Orvik
