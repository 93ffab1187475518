// Registers "platform.AudioSource" (fields clip, volume, loop, mute, playOnAwake, clipLength)
// so scene and template data can hold audio sources. Call once at start-up.
#pragma once

namespace platform {

void registerAudioTypes();

}  // namespace platform
