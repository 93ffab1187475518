// ResourceAPIOverride: the engine's resource API with the shader look-up by name answered from
// the live bundle manager's shader table first. Nothing constructs or registers it in this
// system; the engine's own look-up stays in force.
#pragma once

#include <string_view>

#include "platform/io/ResourcesAPI.h"

namespace Patchway::Runtime {

class ResourceAPIOverride final : public platform::ResourcesAPI {
 public:
  ResourceAPIOverride() = default;

  // The bundle manager's shader of that name, else the engine's; null (and a report to the
  // package's log hook) when neither has it.
  platform::Shader* findShader(std::string_view name) override;
};

}  // namespace Patchway::Runtime
