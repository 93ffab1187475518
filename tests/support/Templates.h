// Test support: makes an object from a template of the configured resource folder.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Resources.h"

namespace testsupport {

// Instantiates the template `name` (e.g. "NativeUI/NativeUpdateUI") and returns its root;
// throws when the resources have no such template.
inline platform::SceneObject* instantiate(const std::string& name) {
  auto* found = platform::Resources::load<platform::ObjectTemplate>(name);
  if (found == nullptr) throw std::runtime_error("no template " + name);
  return found->instantiate();
}

}  // namespace testsupport
