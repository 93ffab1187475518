#include "patchway/RegisterTypes.h"

#include "patchway/PatchwayCoroutiner.h"
#include "patchway/PatchwaySetting.h"
#include "platform/types/TypeRegistry.h"

namespace Patchway::Runtime {

void RegisterPatchwayTypes() {
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::of<PatchwayCoroutiner>(PatchwayCoroutiner::kTypeName, {"platform.Behaviour"}));
  registry.add(platform::TypeInfo::of<PatchwaySetting>(PatchwaySetting::kTypeName, {"platform.SettingsAsset"})
                   .describedFields<PatchwaySetting>());
}

}  // namespace Patchway::Runtime
