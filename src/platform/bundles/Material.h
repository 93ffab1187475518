// Material: an asset naming a shader, its pass count and its properties (numbers, vectors or
// colours, and textures named by asset path), as a bundle stores it.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bundles/AssetDecoder.h"
#include "platform/core/Asset.h"

namespace platform {

class Material : public Asset {
 public:
  Material(std::string name, MaterialData data);

  const std::string& shaderName() const { return m_data.shader; }
  int passCount() const { return m_data.passCount; }
  const std::map<std::string, MaterialValue>& properties() const { return m_data.properties; }
  bool hasProperty(std::string_view name) const;

  // The property as that kind, or nothing when it is absent or of another kind.
  std::optional<float> getFloat(std::string_view name) const;
  std::optional<std::array<float, 4>> getVector(std::string_view name) const;
  std::optional<std::string> getTexturePath(std::string_view name) const;

  void setFloat(const std::string& name, float value) { m_data.properties[name] = value; }
  void setVector(const std::string& name, const std::array<float, 4>& value) { m_data.properties[name] = value; }

 private:
  template <class V>
  std::optional<V> get(std::string_view name) const;
  MaterialData m_data;
};

}  // namespace platform
