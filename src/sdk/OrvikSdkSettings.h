// OrvikSdkSettings: what the Orvik SDK reports about this app package on a desktop build, where
// no SDK runs: the settings asset "OrvikSdkSettings" in the app package's resource folders.
#pragma once

#include <cstdint>
#include <string_view>

#include <boost/describe/class.hpp>

#include "platform/core/Asset.h"

namespace Orvik {

class OrvikSdkSettings : public platform::SettingsAsset {
 public:
  static constexpr const char* kTypeName = "Orvik.OrvikSdkSettings";
  // The asset's name in the resource folders.
  static constexpr std::string_view kAssetName = "OrvikSdkSettings";

  // The channel type the SDK reports.
  std::int32_t ChannelType = 0;

  BOOST_DESCRIBE_CLASS(OrvikSdkSettings, (), (ChannelType), (), ())
};

}  // namespace Orvik
