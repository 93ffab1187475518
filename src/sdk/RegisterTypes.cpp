/*
 * Enters the SDK layer's asset and listener types in the shared type registry, each under its
 * kTypeName and with the name of its direct base.
 */
#include "sdk/RegisterTypes.h"

#include "platform/types/TypeRegistry.h"
#include "sdk/FennicNativeListener.h"
#include "sdk/KalvoNativeListener.h"
#include "sdk/OrvikGameJuHeNativeListener.h"
#include "sdk/OrvikSdkListener.h"
#include "sdk/OrvikSdkSettings.h"

namespace Game {

void RegisterSdkTypes() {
  auto& registry = platform::TypeRegistry::shared();
  // The field list comes from the class's BOOST_DESCRIBE_CLASS line, which names ChannelType.
  registry.add(platform::TypeInfo::of<Orvik::OrvikSdkSettings>(Orvik::OrvikSdkSettings::kTypeName,
                                                               {"platform.SettingsAsset"})
                   .describedFields<Orvik::OrvikSdkSettings>());
  // Registered as abstract because its operations are pure virtual and it cannot be instantiated.
  registry.add(platform::TypeInfo::abstractOf<Orvik::OrvikSdkListener>(Orvik::OrvikSdkListener::kTypeName,
                                                                       {"platform.Behaviour"}));
  registry.add(platform::TypeInfo::of<OrvikGameJuHeNativeListener>(OrvikGameJuHeNativeListener::kTypeName,
                                                                   {Orvik::OrvikSdkListener::kTypeName}));
  // These two derive from platform.Behaviour directly, not from the Orvik listener base.
  registry.add(platform::TypeInfo::of<KalvoNativeListener>(KalvoNativeListener::kTypeName, {"platform.Behaviour"}));
  registry.add(platform::TypeInfo::of<FennicNativeListener>(FennicNativeListener::kTypeName, {"platform.Behaviour"}));
}

}  // namespace Game
