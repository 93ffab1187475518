// Types by full name: components that scene data names, settings assets, splash steps,
// reflection targets. Registration is explicit (a call at start-up or when a module loads;
// no static initialisers). The platform's own types ("platform.Object", "platform.Component",
// "platform.Behaviour", "platform.Asset", "platform.SettingsAsset", ...) are there from the start.
// Safe from any thread; registration normally happens on the frame thread.
#pragma once

#include <deque>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/types/TypeInfo.h"

namespace platform {

class TypeRegistry {
 public:
  TypeRegistry();
  // The process-wide registry.
  static TypeRegistry& shared();

  // Adds a type (a later add under the same name replaces the earlier entry). Returns it.
  const TypeInfo& add(TypeInfo info);
  // The type registered under `fullName`, or null.
  const TypeInfo* find(std::string_view fullName) const;
  // The type registered for the C++ type T (the most recent one), or null.
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  // True when `type` is `base` or has it among its bases, transitively (by name).
  bool derivesFrom(std::string_view type, std::string_view base) const;
  // Every registered type deriving from `base` (not `base` itself), in registration order.
  std::vector<const TypeInfo*> typesDerivedFrom(std::string_view base, bool includeAbstract = false) const;
  // All types, in registration order.
  std::vector<const TypeInfo*> all() const;
  // A new instance of the type named `fullName`, as T; null when unknown, abstract or not a T.
  template <class T>
  std::unique_ptr<T> create(std::string_view fullName) const {
    const TypeInfo* info = find(fullName);
    return info ? info->createAs<T>() : nullptr;
  }

 private:
  void registerPlatformTypes();
  mutable std::shared_mutex m_mutex;
  std::deque<TypeInfo> m_types;  // stable addresses
  std::unordered_map<std::string, const TypeInfo*> m_byName;
  std::unordered_map<std::type_index, const TypeInfo*> m_byType;
};

}  // namespace platform
