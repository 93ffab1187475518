// Registers "platform.AudioSource" (fields clip, volume, loop, mute, playOnCreate) so scene
// and template data can hold audio sources, and the resource loader of audio clips. Call once
// at start-up.
#pragma once

namespace platform {

void registerAudioTypes();

}  // namespace platform
