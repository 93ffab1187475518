// Registers the launcher's upper half: the splash screen, the splash steps and the launch and
// version-check procedures.
#pragma once

namespace Game::Splash {

// Called once at start-up, after the launcher's lower half (and before the first splash
// reads its steps: the step registry is built on first use).
void RegisterLauncherStartupTypes();

}  // namespace Game::Splash
