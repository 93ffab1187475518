/*
 * Keeps one process-wide list of weakly watched components, in which an entry whose component is
 * gone reads as null. Registration looks the type up first, so at most one live component of each
 * exact type is listed. Readers skip dead entries, and UnregisterComponent sweeps them out.
 */
#include "framework/ComponentRegistry.h"

#include <algorithm>
#include <string>

#include "framework/CDebug.h"
#include "platform/core/Object.h"

namespace Vexil {
namespace {

// Built on first call, so it is ready whichever caller comes first.
std::vector<platform::Ref<FrameworkComponent>>& registered() {
  static std::vector<platform::Ref<FrameworkComponent>> list;
  return list;
}

}  // namespace

FrameworkComponent* ComponentRegistry::GetComponent(std::type_index type) {
  for (const auto& component : registered()) {
    FrameworkComponent* live = component.get();
    // The null test must come first, since typeid on a dereferenced null pointer throws; on a live
    // object it yields the most derived type.
    if (live != nullptr && std::type_index(typeid(*live)) == type) return live;
  }
  return nullptr;
}

void ComponentRegistry::RegisterComponent(FrameworkComponent* component) {
  if (component == nullptr) {
    CDEBUG_LOG_ERROR("No framework component was given to register.");
    return;
  }
  // Uses the object's runtime type, so a base pointer is enough; this needs a fully constructed
  // component, as typeid inside a base constructor would name the base.
  if (GetComponent(typeid(*component)) != nullptr) {
    CDEBUG_LOG_ERROR(std::string("A framework component of type '") + typeid(*component).name() +
                     "' is already registered; the second one is left out.");
    return;
  }
  registered().emplace_back(component);
}

void ComponentRegistry::UnregisterComponent(FrameworkComponent* component) {
  auto& list = registered();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [component](const platform::Ref<FrameworkComponent>& entry) {
                              // Matches by address, so destroying a refused duplicate leaves the
                              // registered one in place.
                              return !entry || entry.get() == component;
                            }),
             list.end());
}

std::vector<FrameworkComponent*> ComponentRegistry::Components() {
  std::vector<FrameworkComponent*> live;
  for (const auto& component : registered()) {
    if (component) live.push_back(component.get());
  }
  return live;
}

void ComponentRegistry::Clear() { registered().clear(); }

}  // namespace Vexil
