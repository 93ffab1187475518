/*
 * Each component drives at most one OpenAL source, made when play() first needs it. play() stops
 * what runs, resolves the clip, asks it for its device buffer, makes a source when there is none
 * in the open session, then attaches the buffer and starts. Volume, mute and loop live in members
 * and reach the device only while the stored session is current, so they can be set at any time;
 * play() hands them over again.
 */
#include "platform/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/io/Resources.h"
#include "platform/log/Log.h"

namespace platform {

AudioSource::~AudioSource() { release(); }

void AudioSource::setVolume(float volume) {
  // NaN would pass through std::clamp unchanged, so it becomes silence first; 1.7 becomes 1 and
  // -0.2 becomes 0.
  m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  applyGain();
}

void AudioSource::setMute(bool mute) {
  m_mute = mute;
  applyGain();
}

void AudioSource::setLoop(bool loop) {
  m_loop = loop;
  if (AudioDevice::shared().isCurrent(m_session)) alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::applyGain() const {
  // Mute sends gain 0 but leaves m_volume alone, so unmuting brings back the old level.
  if (AudioDevice::shared().isCurrent(m_session)) alSourcef(m_source, AL_GAIN, m_mute ? 0.0f : m_volume);
}

void AudioSource::onCreate() {
  if (m_playOnCreate) play();
}

void AudioSource::onDestroy() { release(); }

// Reached from onDestroy() and again from the destructor; the zeroed session makes the second pass
// harmless.
void AudioSource::release() {
  AudioDevice::shared().deleteSource(m_source, m_session);
  m_source = 0;
  m_session = 0;
  m_loaded.reset();
}

bool AudioSource::loadClip() {
  // A changed clip name or a destroyed clip forces a new lookup.
  if (m_loaded && m_loadedName == m_clip && !m_loaded->isDestroyed()) return true;
  m_loaded.reset();
  if (m_clip.empty()) return false;
  Object* clip = Resources::load<AudioClip>(m_clip);
  if (clip == nullptr) {
    // A clip that is there but cannot be decoded was reported by the resource loader.
    if (!AudioClip::fileOf(m_clip)) {
      Log::write(LogLevel::Error, "Audio: no clip '" + m_clip + "' in the resource folders; nothing plays", this);
    }
    return false;
  }
  m_loaded = std::static_pointer_cast<const AudioClip>(Resources::share(clip));
  m_loadedName = m_clip;
  return m_loaded != nullptr;
}

void AudioSource::play() {
  stop();
  if (!loadClip()) return;
  AudioDevice& device = AudioDevice::shared();
  const unsigned buffer = m_loaded->deviceBuffer();
  if (buffer == 0) return;  // no device (logged once) or the device refused the clip
  // True on the first play and after the device was closed and reopened, when the old handle means
  // nothing.
  if (!device.isCurrent(m_session)) {
    m_source = device.makeSource();
    m_session = device.session();
    if (m_source == 0) return;
  }
  // OpenAL rejects a new AL_BUFFER on a playing or paused source.
  alSourceStop(m_source);
  alSourcei(m_source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(m_source, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
  applyGain();
  alSourcePlay(m_source);
  ++m_playCount;
  Log::write(LogLevel::Log, "Audio: playing " + m_clip + (m_loop ? " (loop)" : ""), this);
}

void AudioSource::stop() {
  if (!AudioDevice::shared().isCurrent(m_session)) return;
  ALint state = AL_STOPPED;
  // Read before stopping, so that only a source that was really playing logs a line.
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  alSourceStop(m_source);
  alSourceRewind(m_source);
  if (state == AL_PLAYING) Log::write(LogLevel::Log, "Audio: stopped " + m_clip, this);
}

bool AudioSource::isPlaying() const {
  if (!AudioDevice::shared().isCurrent(m_session)) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double AudioSource::time() const {
  if (!isPlaying()) return 0;
  ALfloat seconds = 0;
  alGetSourcef(m_source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

}  // namespace platform
