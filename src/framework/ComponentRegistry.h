// ComponentRegistry: the framework's components, in the order they registered. Look-ups
// walk the list and give the first component whose type is exactly the one asked for
// (a derived type does not match). Frame thread only.
#pragma once

#include <cstddef>
#include <typeindex>
#include <vector>

#include "framework/FrameworkComponent.h"

namespace Vexil {

class ComponentRegistry {
 public:
  // The first registered component of exactly type T, or null.
  template <class T>
  static T* GetComponent() {
    return static_cast<T*>(GetComponent(typeid(T)));
  }
  static FrameworkComponent* GetComponent(std::type_index type);

  // Adds a component; a second component of the same exact type is refused with an error line.
  static void RegisterComponent(FrameworkComponent* component);
  // Removes a component (destroyed ones also read as gone without this).
  static void UnregisterComponent(FrameworkComponent* component);
  // The live registered components, in registration order.
  static std::vector<FrameworkComponent*> Components();
  // Forgets every component (a new run or test starts clean).
  static void Clear();
};

}  // namespace Vexil
