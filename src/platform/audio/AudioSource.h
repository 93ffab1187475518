// AudioSource: plays a clip of the resource folders through the app's sound device.
//   clip         the clip's resource name (Resources::load<AudioClip>)
//   volume       0..1, also while playing; mute silences without stopping
//   loop         plays the clip over and over until stopped
//   playOnCreate starts playing as the component is created
// play() loads the clip on first use (a clip is decoded once and shared by every source). A
// clip that is missing or cannot be decoded logs one error and nothing plays; so does any
// clip on a machine without a sound device (AudioDevice logs that once). isPlaying() is what
// the device reports: false once a clip that does not loop has played to its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class AudioClip;

class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  const std::string& clip() const { return m_clip; }
  // Takes effect at the next play().
  void setClip(std::string clip) { m_clip = std::move(clip); }
  float volume() const { return m_volume; }
  // Clamped to 0..1.
  void setVolume(float volume);
  bool loop() const { return m_loop; }
  void setLoop(bool loop);
  bool mute() const { return m_mute; }
  void setMute(bool mute);
  bool playOnCreate() const { return m_playOnCreate; }
  void setPlayOnCreate(bool on) { m_playOnCreate = on; }

  // Starts the clip from its beginning (restarts it when playing).
  void play();
  // Stops and rewinds.
  void stop();
  bool isPlaying() const;
  // Seconds into the clip (0 when not playing).
  double time() const;
  // The loaded clip (null before a play() found one).
  const AudioClip* loadedClip() const { return m_loaded.get(); }
  // How many times play() started a clip on the device.
  int playCount() const { return m_playCount; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  friend void registerAudioTypes();
  bool loadClip();
  void applyGain() const;
  void release();

  std::string m_clip;
  float m_volume = 1.0f;
  bool m_loop = false;
  bool m_mute = false;
  bool m_playOnCreate = false;

  std::shared_ptr<const AudioClip> m_loaded;  // kept while this source may play it
  std::string m_loadedName;
  unsigned m_source = 0;
  std::uint64_t m_session = 0;
  int m_playCount = 0;
};

}  // namespace platform
