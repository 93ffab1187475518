// Material: a shader and the property values its passes read (floats, vectors, textures), and
// the render queue its objects are drawn in. An engine object: handles read absent once it is
// destroyed, and a destroyed material counts as none.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Shader.h"

namespace platform::render {

class Material : public platform::Object {
 public:
  // A material of `shader` (may be null: a material without a shader has no passes).
  explicit Material(std::shared_ptr<Shader> shader, std::string name = "");
  // A material of the shader named `shaderName` (Shader::find; throws RenderError when unknown or refused).
  static std::unique_ptr<Material> ofShader(std::string_view shaderName, std::string name = "");

  Shader* shader() const { return m_shader.get(); }
  const std::shared_ptr<Shader>& sharedShader() const { return m_shader; }
  // True when it has a shader the running device can draw with. Never throws.
  bool isSupported() const { return m_shader && m_shader->isSupported(); }
  // The shader's pass count (0 without a shader or with an unsupported one).
  int passCount() const { return m_shader ? m_shader->passCount() : 0; }

  // The shader's queue unless set here.
  int renderQueue() const;
  void setRenderQueue(int queue) { m_renderQueue = queue; }

  void setFloat(int id, float value) { m_properties.set(id, value); }
  void setFloat(std::string_view name, float value) { setFloat(ShaderProperty::toId(name), value); }
  void setVector(int id, Vec4 value) { m_properties.set(id, value); }
  void setVector(std::string_view name, Vec4 value) { setVector(ShaderProperty::toId(name), value); }
  void setColor(std::string_view name, Color c) { setVector(name, Vec4{c.r, c.g, c.b, c.a}); }
  void setTexture(int id, RenderTexture* texture) { m_properties.set(id, TextureValue(texture)); }
  void setTexture(std::string_view name, RenderTexture* texture) { setTexture(ShaderProperty::toId(name), texture); }
  std::optional<float> getFloat(std::string_view name) const;
  const PropertyValue* find(int id) const { return m_properties.find(id); }

 private:
  std::shared_ptr<Shader> m_shader;
  std::optional<int> m_renderQueue;
  MaterialProperties m_properties;
};

}  // namespace platform::render
