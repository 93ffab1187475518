/*
 * Defines the step's one-shot routine, keeping the SDK include out of its header.
 */
#include "launcher/startup/SplashKalvo_SDK.h"

#include "sdk/KalvoSDK_NativeAPI.h"

namespace Game::Splash {

platform::Routine SplashKalvo_SDK::Play() { co_yield KalvoSDK_NativeAPI::OnCreate(); }

}  // namespace Game::Splash
