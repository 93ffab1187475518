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
  m_byName[stored->name()] = stored;
  m_byType[stored->cppType()] = stored;
  return *stored;
}

const TypeInfo* TypeRegistry::find(std::string_view fullName) const {
  std::shared_lock lock(m_mutex);
  auto it = m_byName.find(std::string(fullName));
  return it == m_byName.end() ? nullptr : it->second;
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
    auto it = m_byName.find(std::string(name));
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
