// PatchwaySetting: the update package's settings asset ("PatchwaySettings" in the resource
// folders): where bundles are downloaded from, and whether the bundle manager unloads bundles
// once their assets are released. The stored values replace the constructor's; the loaded
// object is the one every load hands out, so changes made at run time last for the run.
#pragma once

#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "platform/core/Asset.h"
#include "vexil/BuildSettings.h"

namespace Patchway::Runtime {

class PatchwaySetting : public platform::SettingsAsset {
 public:
  static constexpr const char* kTypeName = "Patchway.Runtime.PatchwaySetting";
  // The asset's name in the resource folders.
  static constexpr std::string_view kAssetName = "PatchwaySettings";

  // Root of the download address: scheme and host, no trailing "/".
  std::string RootPath = vexil::build::kTestServer;
  // Path under the root that selects one release line on the server.
  std::string SubPath = "vq6_new_test";
  // When true the bundle manager unloads bundles after their assets are released.
  bool AutoReleaseBundle = false;

  // The package's master switch; always on in this system.
  bool Enable() const { return true; }
  // RootPath + "/" + SubPath + "/Bundles/" + the platform folder name, joined as they are.
  // Throws NotImplementedError on a platform without a folder name.
  std::string GetDownloadUrl() const;

  BOOST_DESCRIBE_CLASS(PatchwaySetting, (), (RootPath, SubPath, AutoReleaseBundle), (), ())
};

}  // namespace Patchway::Runtime
