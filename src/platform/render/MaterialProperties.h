// Property values by property id (ShaderProperty): floats, vectors and textures. Materials and
// property blocks both keep theirs in one of these; a flat list, since a material has few.
#pragma once

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderProperty.h"

namespace platform::render {

// A texture value: a render texture that reads as none once it is deleted.
using TextureValue = platform::Ref<RenderTexture>;
using PropertyValue = std::variant<float, Vec4, TextureValue>;

class MaterialProperties {
 public:
  void set(int id, PropertyValue value);
  // The value of `id`, or null when it has none.
  const PropertyValue* find(int id) const;
  bool empty() const { return m_values.empty(); }
  void clear() { m_values.clear(); }
  std::size_t size() const { return m_values.size(); }

 private:
  std::vector<std::pair<int, PropertyValue>> m_values;
};

// Per-draw values laid over a material's (the outline's mask texture), re-used across frames.
class MaterialPropertyBlock {
 public:
  void setFloat(int id, float value) { m_properties.set(id, value); }
  void setFloat(std::string_view name, float value) { setFloat(ShaderProperty::toId(name), value); }
  void setVector(int id, Vec4 value) { m_properties.set(id, value); }
  void setTexture(int id, RenderTexture* texture) { m_properties.set(id, TextureValue(texture)); }
  void setTexture(std::string_view name, RenderTexture* texture) { setTexture(ShaderProperty::toId(name), texture); }
  const PropertyValue* find(int id) const { return m_properties.find(id); }
  void clear() { m_properties.clear(); }
  bool empty() const { return m_properties.empty(); }

 private:
  MaterialProperties m_properties;
};

}  // namespace platform::render
