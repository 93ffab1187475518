#include "platform/audio/RegisterAudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/types/TypeRegistry.h"

namespace platform {

void registerAudioTypes() {
  TypeRegistry::shared().add(TypeInfo::of<AudioSource>("platform.AudioSource", {"platform.Behaviour"})
                                 .field("clip", &AudioSource::m_clip)
                                 .field("volume", &AudioSource::m_volume)
                                 .field("loop", &AudioSource::m_loop)
                                 .field("mute", &AudioSource::m_mute)
                                 .field("playOnAwake", &AudioSource::m_playOnAwake)
                                 .field("clipLength", &AudioSource::m_clipLength));
}

}  // namespace platform
