/*
 * Defines the step's one-shot routine, keeping the SDK include out of its header.
 */
#include "launcher/startup/Splash_Fennic.h"

#include "sdk/FennicNativeSDK.h"

namespace Game::Splash {

platform::Routine Splash_Fennic::Play() { co_yield FennicNativeSDK::OnCreate(); }

}  // namespace Game::Splash
