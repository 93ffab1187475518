// Registers the launcher's upper half: the splash screen and the splash steps.
#pragma once

namespace Game::Splash {

// Called once at start-up, after the launcher's lower half (and before the first splash
// reads its steps: the step registry is built on first use).
void RegisterLauncherStartupTypes();

}  // namespace Game::Splash
