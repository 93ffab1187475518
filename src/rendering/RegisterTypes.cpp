/*
 * Ties each type's kTypeName string to its C++ class, so changing that constant changes the name
 * under which the type is registered.
 */
#include "rendering/RegisterTypes.h"

#include "platform/render/Volume.h"
#include "platform/types/TypeRegistry.h"
#include "rendering/CustomColorBlit.h"
#include "rendering/CustomRedererFeature.h"
#include "rendering/DeadMaskBlit.h"
#include "rendering/OutlineFeature.h"

namespace CustomProcessing {

void RegisterRenderingTypes() {
  // The effect is a volume component, so it goes to the volume manager and brings a menu path,
  // which the feature entries below do not have.
  platform::render::VolumeManager::instance().registerComponentType<CustomColorBlit>(CustomColorBlit::kTypeName,
                                                                                      CustomColorBlit::kMenuPath);
  auto& registry = platform::TypeRegistry::shared();
  registry.add(platform::TypeInfo::of<CustomRedererFeature>(CustomRedererFeature::kTypeName, {"platform.Object"}));
  registry.add(platform::TypeInfo::of<OutlineFeature>(OutlineFeature::kTypeName, {"platform.Object"}));
  registry.add(platform::TypeInfo::of<DeadMaskBlit>(DeadMaskBlit::kTypeName, {"platform.Object"}));
}

}  // namespace CustomProcessing
