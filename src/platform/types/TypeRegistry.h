// Types by full name: components that scene data names, settings assets, splash steps,
// reflection targets. Registration is explicit (a call at start-up or when a module loads;
// no static initialisers). The platform's own types ("platform.Object", "platform.Component",
// "platform.Behaviour", "platform.Asset", "platform.SettingsAsset", ...) are there from the start.
// Safe from any thread; registration normally happens on the frame thread.
//
// Reflection: types that name an assembly are also found by their qualified name
// "Full.Type.Name, AssemblyName", in constant time whatever the number of types. Their public
// methods are listed in this order: the type's own, in registration order, then those of each
// registered base in the order the bases are named (each base's own, then its bases', depth
// first), leaving out a base method with the same name and parameter types as one listed
// before it (the derived one hides it). Constructors are not inherited.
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
  // The type registered under the qualified name "Full.Type.Name, AssemblyName" (blanks
  // around the comma do not matter; names are case-sensitive), or null.
  const TypeInfo* findQualified(std::string_view qualifiedName) const;
  // The same for the two parts of the qualified name, without joining them.
  const TypeInfo* findQualified(std::string_view fullTypeName, std::string_view assemblyName) const;
  // The public methods of `type`, declared and inherited, static and instance, in the listing
  // order above; with `name`, only those of exactly that name.
  std::vector<const MethodInfo*> publicMethods(const TypeInfo& type) const;
  std::vector<const MethodInfo*> publicMethods(const TypeInfo& type, std::string_view name) const;
  // The first of publicMethods(type, name) with `parameterCount` parameters, or null; found
  // without building the list (and without a lock when the type declares it itself).
  const MethodInfo* firstPublicMethod(const TypeInfo& type, std::string_view name, std::size_t parameterCount) const;
  // The public constructors of `type`, in registration order.
  std::vector<const ConstructorInfo*> publicConstructors(const TypeInfo& type) const;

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
  // Hash and equality that look up std::string keys by std::string_view without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using NameMap = std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>>;

  void registerPlatformTypes();
  const TypeInfo* findLocked(std::string_view fullName) const;
  const MethodInfo* firstMethod(const TypeInfo& type, std::string_view name, std::size_t parameterCount,
                                int depth) const;
  void collectMethods(const TypeInfo& type, std::string_view name, bool anyName, std::vector<const MethodInfo*>& out,
                      int depth) const;

  mutable std::shared_mutex m_mutex;
  std::deque<TypeInfo> m_types;  // stable addresses
  NameMap m_byName;
  std::unordered_map<std::string, NameMap, NameHash, std::equal_to<>> m_byAssembly;  // assembly -> type name -> type
  std::unordered_map<std::type_index, const TypeInfo*> m_byType;
};

}  // namespace platform
