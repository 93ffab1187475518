// Registers the launcher's lower half (entry component, procedure base, splash step base).
#pragma once

namespace Game {

// Called once at start-up, after the framework's types.
void RegisterLauncherBaseTypes();

}  // namespace Game
