/*
 * Ties registry membership to the component's life, so overrides that skip the base call break
 * listing or removal.
 */
#include "framework/FrameworkComponent.h"

#include "framework/ComponentRegistry.h"

namespace Vexil {

void FrameworkComponent::onCreate() { ComponentRegistry::RegisterComponent(this); }
void FrameworkComponent::onDestroy() { ComponentRegistry::UnregisterComponent(this); }

}  // namespace Vexil
