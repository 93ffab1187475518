#include "platform/bundles/Material.h"

namespace platform {

Material::Material(std::string name, MaterialData data) : Asset(std::move(name)), m_data(std::move(data)) {}

template <class V>
std::optional<V> Material::get(std::string_view name) const {
  const auto it = m_data.properties.find(std::string(name));
  if (it == m_data.properties.end()) return std::nullopt;
  if (const auto* value = std::get_if<V>(&it->second)) return *value;
  return std::nullopt;
}

bool Material::hasProperty(std::string_view name) const { return m_data.properties.contains(std::string(name)); }
std::optional<float> Material::getFloat(std::string_view name) const { return get<float>(name); }
std::optional<std::array<float, 4>> Material::getVector(std::string_view name) const {
  return get<std::array<float, 4>>(name);
}
std::optional<std::string> Material::getTexturePath(std::string_view name) const { return get<std::string>(name); }

}  // namespace platform
