// Registers the launcher's native screens: the update screen, its dialog, the privacy
// agreement dialog, the notice line and the start-up music.
#pragma once

namespace Game {

// Called once at start-up with the launcher's other types (the UI and audio types first).
void RegisterNativeScreenTypes();

}  // namespace Game
