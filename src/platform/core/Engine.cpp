#include "platform/core/Engine.h"

#include "platform/core/World.h"

namespace platform {

void Engine::reset() { detail::World::get().reset(); }

}  // namespace platform
