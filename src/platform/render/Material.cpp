/*
 * Builds materials and reads their settings, falling back to the shader where the material has
 * none.
 */
#include "platform/render/Material.h"

namespace platform::render {

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Object(name.empty() && shader ? shader->name() : std::move(name)), m_shader(std::move(shader)) {}

std::unique_ptr<Material> Material::ofShader(std::string_view shaderName, std::string name) {
  return std::make_unique<Material>(Shader::find(shaderName), std::move(name));
}

int Material::renderQueue() const {
  if (m_renderQueue) return *m_renderQueue;
  return m_shader ? m_shader->renderQueue() : 2000;
}

std::optional<float> Material::getFloat(std::string_view name) const {
  const PropertyValue* value = find(ShaderProperty::toId(name));
  if (!value) return std::nullopt;
  // A vector or texture under this name reads as absent.
  if (const float* f = std::get_if<float>(value)) return *f;
  return std::nullopt;
}

}  // namespace platform::render
