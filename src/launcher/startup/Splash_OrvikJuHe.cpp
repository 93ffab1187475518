/*
 * Defines the step's one-shot routine, keeping the SDK include out of its header.
 */
#include "launcher/startup/Splash_OrvikJuHe.h"

#include "sdk/OrvikJuHeNativeSDK.h"

namespace Game::Splash {

platform::Routine Splash_OrvikJuHe::Play() { co_yield OrvikJuHeNativeSDK::OnCraete(); }

}  // namespace Game::Splash
