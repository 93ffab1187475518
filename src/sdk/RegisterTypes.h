// Registers the channel SDK layer's types (the Orvik SDK's settings asset).
#pragma once

namespace Game {

// Called once at start-up, after the launcher's lower half.
void RegisterSdkTypes();

}  // namespace Game
