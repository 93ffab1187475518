#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {

void AudioSource::setVolume(float volume) { m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::onCreate() {
  if (m_playOnAwake) play();
}

void AudioSource::play() {
  m_time = 0;
  if (m_clip.empty()) {
    m_playing = false;
    return;
  }
  m_playing = true;
  ++m_playCount;
  Log::write(LogLevel::Log, "Audio: playing " + m_clip + (m_loop ? " (loop)" : ""), this);
}

void AudioSource::stop() {
  if (m_playing) Log::write(LogLevel::Log, "Audio: stopped " + m_clip, this);
  m_playing = false;
  m_time = 0;
}

void AudioSource::update() {
  if (!m_playing) return;
  // Sound runs on real time: a paused game (time scale 0) does not pause it.
  m_time += Time::realDelta();
  if (m_clipLength <= 0 || m_time < m_clipLength) return;
  if (m_loop) {
    m_time = std::fmod(m_time, static_cast<double>(m_clipLength));
  } else {
    m_playing = false;
    m_time = 0;
  }
}

}  // namespace platform
