/*
 * Connects audio to the type registry and the resource system, so that sources can be described by
 * data and clips can be found by name.
 */
#include "platform/audio/RegisterAudioTypes.h"

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Resources.h"
#include "platform/types/TypeRegistry.h"

namespace platform {

void registerAudioTypes() {
  // The member pointers name private fields, which compiles because AudioSource declares this
  // function a friend.
  TypeRegistry::shared().add(TypeInfo::of<AudioSource>("platform.AudioSource", {"platform.Behaviour"})
                                 .field("clip", &AudioSource::m_clip)
                                 .field("volume", &AudioSource::m_volume)
                                 .field("loop", &AudioSource::m_loop)
                                 .field("mute", &AudioSource::m_mute)
                                 .field("playOnCreate", &AudioSource::m_playOnCreate));
  Resources::addLoader(typeid(AudioClip), [](std::string_view name) -> std::shared_ptr<Object> {
    auto file = AudioClip::fileOf(name);
    if (!file) return nullptr;
    // The object is named after the last path part: "sfx/door/open" gives "open", and a name
    // without a slash is kept whole.
    const std::size_t slash = name.rfind('/');
    std::string leaf(slash == std::string_view::npos ? name : name.substr(slash + 1));
    return AudioClip::decode(std::move(leaf), *file);
  });
}

}  // namespace platform
