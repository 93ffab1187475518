// What the render pipeline keeps on its context: compiled shaders by name, the command buffer
// pool, temporary and globally named textures, and the command executor. Internal to the
// render platform; reach it through RenderContext::resources().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/CommandBuffer.h"
#include "platform/render/CommandExecutor.h"
#include "platform/render/Shader.h"
#include "platform/render/TemporaryTargets.h"

namespace platform::render {

class RenderContext;

class RenderResources {
 public:
  explicit RenderResources(RenderContext& context) : executor(context) {}

  struct CommandBuffers {
    std::vector<std::unique_ptr<CommandBuffer>> all;
    std::vector<CommandBuffer*> free;
  };

  std::map<std::string, std::shared_ptr<Shader>, std::less<>> compiledShaders;
  CommandBuffers commandBuffers;
  TemporaryTargets temporaries;
  CommandExecutor executor;
};

}  // namespace platform::render
