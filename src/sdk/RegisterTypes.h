// Registers the channel SDK layer's types: the Orvik SDK's settings asset and listener base,
// and the three bridges' listener components.
#pragma once

namespace Game {

// Called once at start-up, after the launcher's lower half.
void RegisterSdkTypes();

}  // namespace Game
