// AudioSource: plays a named clip. There is no sound device here, so playing is state the
// rest of the engine (and tests) can observe: whether it plays, from when, how often it was
// started, and the play position, which advances with real frame time while the component
// is active. A clip with a known length (`clipLength` > 0) stops at its end unless it loops.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Behaviour {
 public:
  const std::string& clip() const { return m_clip; }
  void setClip(std::string clip) { m_clip = std::move(clip); }
  float volume() const { return m_volume; }
  // Clamped to 0..1.
  void setVolume(float volume);
  bool loop() const { return m_loop; }
  void setLoop(bool loop) { m_loop = loop; }
  bool mute() const { return m_mute; }
  void setMute(bool mute) { m_mute = mute; }
  bool playOnAwake() const { return m_playOnAwake; }
  void setPlayOnAwake(bool on) { m_playOnAwake = on; }
  // Length of the clip in seconds; 0 when unknown (it then plays until stopped).
  float clipLength() const { return m_clipLength; }
  void setClipLength(float seconds) { m_clipLength = seconds; }

  // Starts the clip from its beginning (restarts it when playing). Without a clip nothing plays.
  void play();
  // Stops and rewinds.
  void stop();
  bool isPlaying() const { return m_playing; }
  // Seconds into the clip.
  double time() const { return m_time; }
  // How many times play() started the clip.
  int playCount() const { return m_playCount; }

 protected:
  void onCreate() override;
  void update() override;

 private:
  friend void registerAudioTypes();
  std::string m_clip;
  float m_volume = 1.0f;
  bool m_loop = false;
  bool m_mute = false;
  bool m_playOnAwake = false;
  float m_clipLength = 0;
  bool m_playing = false;
  double m_time = 0;
  int m_playCount = 0;
};

}  // namespace platform
