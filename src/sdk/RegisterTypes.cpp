#include "sdk/RegisterTypes.h"

#include "platform/types/TypeRegistry.h"
#include "sdk/OrvikSdkSettings.h"

namespace Game {

void RegisterSdkTypes() {
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::of<Orvik::OrvikSdkSettings>(Orvik::OrvikSdkSettings::kTypeName,
                                                               {"platform.SettingsAsset"})
                   .describedFields<Orvik::OrvikSdkSettings>());
}

}  // namespace Game
