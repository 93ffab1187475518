#include "platform/types/TypeRegistry.h"

#include <mutex>
#include <unordered_set>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Texture.h"

namespace platform {

TypeRegistry::TypeRegistry() { registerPlatformTypes(); }

TypeRegistry& TypeRegistry::shared() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::registerPlatformTypes() {
  add(TypeInfo::abstractOf<Object>("platform.Object"));
  add(TypeInfo::abstractOf<SceneObject>("platform.SceneObject", {"platform.Object"}));
  add(TypeInfo::of<Component>("platform.Component", {"platform.Object"}));
  add(TypeInfo::of<Behaviour>("platform.Behaviour", {"platform.Component"}));
  add(TypeInfo::abstractOf<Asset>("platform.Asset", {"platform.Object"}));
  add(TypeInfo::abstractOf<TextAsset>("platform.TextAsset", {"platform.Asset"}));
  add(TypeInfo::abstractOf<SettingsAsset>("platform.SettingsAsset", {"platform.Asset"}));
  add(TypeInfo::abstractOf<ObjectTemplate>("platform.ObjectTemplate", {"platform.Asset"}));
  add(TypeInfo::abstractOf<Texture>("platform.Texture", {"platform.Asset"}));
  add(TypeInfo::abstractOf<Sprite>("platform.Sprite", {"platform.Asset"}));
}

const TypeInfo& TypeRegistry::add(TypeInfo info) {
  std::unique_lock lock(m_mutex);
  info.m_registry = this;
  m_types.push_back(std::move(info));
  const TypeInfo* stored = &m_types.back();
  // A replaced entry keeps no qualified name of its own.
  if (auto earlier = m_byName.find(stored->name()); earlier != m_byName.end()) {
    if (auto assembly = m_byAssembly.find(earlier->second->assemblyName()); assembly != m_byAssembly.end()) {
      auto qualified = assembly->second.find(earlier->second->name());
      if (qualified != assembly->second.end() && qualified->second == earlier->second)
        assembly->second.erase(qualified);
    }
  }
  m_byName[stored->name()] = stored;
  m_byType[stored->cppType()] = stored;
  if (!stored->assemblyName().empty()) {
    auto assembly = m_byAssembly.find(stored->assemblyName());
    if (assembly == m_byAssembly.end()) assembly = m_byAssembly.emplace(stored->assemblyName(), NameMap()).first;
    assembly->second[stored->name()] = stored;
  }
  return *stored;
}

const TypeInfo* TypeRegistry::find(std::string_view fullName) const {
  std::shared_lock lock(m_mutex);
  return findLocked(fullName);
}

const TypeInfo* TypeRegistry::findLocked(std::string_view fullName) const {
  auto it = m_byName.find(fullName);
  return it == m_byName.end() ? nullptr : it->second;
}

namespace {
std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

const TypeInfo* TypeRegistry::findQualified(std::string_view qualifiedName) const {
  const std::size_t comma = qualifiedName.find(',');
  if (comma == std::string_view::npos) return nullptr;
  return findQualified(qualifiedName.substr(0, comma), qualifiedName.substr(comma + 1));
}

const TypeInfo* TypeRegistry::findQualified(std::string_view fullTypeName, std::string_view assemblyName) const {
  const std::string_view typeName = trimBlanks(fullTypeName);
  const std::string_view assembly = trimBlanks(assemblyName);
  if (typeName.empty() || assembly.empty()) return nullptr;
  std::shared_lock lock(m_mutex);
  const auto types = m_byAssembly.find(assembly);
  if (types == m_byAssembly.end()) return nullptr;
  const auto it = types->second.find(typeName);
  return it == types->second.end() ? nullptr : it->second;
}

void TypeRegistry::collectMethods(const TypeInfo& type, std::string_view name, bool anyName,
                                  std::vector<const MethodInfo*>& out, int depth) const {
  if (depth > 32) return;  // a base cycle in the registrations
  for (const MethodInfo& method : type.declaredMethods()) {
    if (!method.isPublic() || (!anyName && method.name() != name)) continue;
    bool hidden = false;
    for (const MethodInfo* listed : out) hidden = hidden || listed->sameSignature(method);
    if (!hidden) out.push_back(&method);
  }
  for (const std::string& baseName : type.baseNames()) {
    if (const TypeInfo* base = findLocked(baseName)) collectMethods(*base, name, anyName, out, depth + 1);
  }
}

std::vector<const MethodInfo*> TypeRegistry::publicMethods(const TypeInfo& type) const {
  std::vector<const MethodInfo*> out;
  std::shared_lock lock(m_mutex);
  collectMethods(type, {}, true, out, 0);
  return out;
}

std::vector<const MethodInfo*> TypeRegistry::publicMethods(const TypeInfo& type, std::string_view name) const {
  std::vector<const MethodInfo*> out;
  std::shared_lock lock(m_mutex);
  collectMethods(type, name, false, out, 0);
  return out;
}

const MethodInfo* TypeRegistry::firstMethod(const TypeInfo& type, std::string_view name, std::size_t parameterCount,
                                            int depth) const {
  // A hidden base method comes after the one hiding it, which has the same count: the first
  // match is never a hidden one.
  if (depth > 32) return nullptr;
  for (const MethodInfo& method : type.declaredMethods()) {
    if (method.isPublic() && method.parameters().size() == parameterCount && method.name() == name) return &method;
  }
  for (const std::string& baseName : type.baseNames()) {
    const TypeInfo* base = findLocked(baseName);
    if (const MethodInfo* found = base ? firstMethod(*base, name, parameterCount, depth + 1) : nullptr) return found;
  }
  return nullptr;
}

const MethodInfo* TypeRegistry::firstPublicMethod(const TypeInfo& type, std::string_view name,
                                                  std::size_t parameterCount) const {
  // A registered type does not change, so its own methods are read without the lock; only the
  // walk to its bases looks names up.
  for (const MethodInfo& method : type.declaredMethods()) {
    if (method.isPublic() && method.parameters().size() == parameterCount && method.name() == name) return &method;
  }
  if (type.baseNames().empty()) return nullptr;
  std::shared_lock lock(m_mutex);
  return firstMethod(type, name, parameterCount, 0);
}

std::vector<const ConstructorInfo*> TypeRegistry::publicConstructors(const TypeInfo& type) const {
  std::vector<const ConstructorInfo*> out;
  for (const ConstructorInfo& constructor : type.constructors()) {
    if (constructor.isPublic()) out.push_back(&constructor);
  }
  return out;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  std::shared_lock lock(m_mutex);
  auto it = m_byType.find(type);
  return it == m_byType.end() ? nullptr : it->second;
}

bool TypeRegistry::derivesFrom(std::string_view type, std::string_view base) const {
  if (type == base) return true;
  std::shared_lock lock(m_mutex);
  std::vector<std::string_view> todo{type};
  std::unordered_set<std::string_view> seen;
  while (!todo.empty()) {
    const std::string_view name = todo.back();
    todo.pop_back();
    if (!seen.insert(name).second) continue;
    auto it = m_byName.find(name);
    if (it == m_byName.end()) continue;
    for (const std::string& b : it->second->baseNames()) {
      if (b == base) return true;
      todo.push_back(b);
    }
  }
  return false;
}

std::vector<const TypeInfo*> TypeRegistry::typesDerivedFrom(std::string_view base, bool includeAbstract) const {
  std::vector<const TypeInfo*> out;
  for (const TypeInfo* info : all()) {
    if (info->name() == base) continue;
    if (!includeAbstract && info->isAbstract()) continue;
    if (derivesFrom(info->name(), base)) out.push_back(info);
  }
  return out;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::shared_lock lock(m_mutex);
  std::vector<const TypeInfo*> out;
  for (const TypeInfo& info : m_types) {
    // Entries replaced by a later add under the same name are skipped.
    auto it = m_byName.find(info.name());
    if (it != m_byName.end() && it->second == &info) out.push_back(&info);
  }
  return out;
}

}  // namespace platform
