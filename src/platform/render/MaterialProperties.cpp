/*
 * Stores values by id in a flat list searched from the front, with set keeping each id unique.
 */
#include "platform/render/MaterialProperties.h"

namespace platform::render {

void MaterialProperties::set(int id, PropertyValue value) {
  for (auto& [key, existing] : m_values) {
    if (key == id) {
      // Replacing may also change the value's type.
      existing = std::move(value);
      return;
    }
  }
  m_values.emplace_back(id, std::move(value));
}

const PropertyValue* MaterialProperties::find(int id) const {
  for (const auto& [key, value] : m_values) {
    if (key == id) return &value;
  }
  return nullptr;
}

}  // namespace platform::render
