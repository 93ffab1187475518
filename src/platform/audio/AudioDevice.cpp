#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {
namespace {

ALCdevice* deviceOf(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* contextOf(void* context) { return static_cast<ALCcontext*>(context); }

}  // namespace

AudioDevice& AudioDevice::shared() {
  static auto* device = new AudioDevice();  // outlives every static that might still play
  return *device;
}

bool AudioDevice::writeTo(const std::filesystem::path& file, std::string& error) {
  if (m_configured) {
    error = "the sound output must be chosen before the first sound plays";
    return false;
  }
  const std::string path = std::filesystem::absolute(file).string();
  // The writer's configuration reads a value to the end of its line and expands '$' names.
  if (path.find_first_of("\n\r$") != std::string::npos) {
    error = "the sound output path may not hold a line break or '$': " + path;
    return false;
  }
  std::error_code ignored;
  const std::filesystem::path config =
      std::filesystem::temp_directory_path(ignored) / ("vexil-audio-" + std::to_string(::getpid()) + ".conf");
  {
    std::ofstream out(config, std::ios::trunc);
    out << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
        << "[wave]\nfile=" << path << "\n";
    if (!out.flush()) {
      error = "cannot write the sound output settings " + config.string();
      return false;
    }
  }
  // Read by OpenAL Soft once, when the device is first opened.
  ::setenv("ALSOFT_CONF", config.c_str(), 1);
  m_pendingConfig = config;
  return true;
}

bool AudioDevice::ensureOpen() {
  if (m_device != nullptr) return true;
  if (m_failed) return false;
  ALCdevice* device = alcOpenDevice(nullptr);
  m_configured = true;
  if (!m_pendingConfig.empty()) {
    std::error_code ignored;
    std::filesystem::remove(m_pendingConfig, ignored);
    m_pendingConfig.clear();
  }
  ALCcontext* context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
    m_failed = true;
    Log::write(LogLevel::Warning, "Audio: no sound output device could be opened; the app plays no sound");
    return false;
  }
  m_device = device;
  m_context = context;
  ++m_session;
  return true;
}

void AudioDevice::close() {
  m_failed = false;
  if (m_device == nullptr) return;
  for (unsigned source : m_sources) alSourceStop(source);
  if (!m_sources.empty()) alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
  if (!m_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
  m_sources.clear();
  m_buffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(contextOf(m_context));
  alcCloseDevice(deviceOf(m_device));
  m_context = nullptr;
  m_device = nullptr;
}

unsigned AudioDevice::makeBuffer(int channels, int sampleRate, std::span<const std::int16_t> samples) {
  if (!ensureOpen()) return 0;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size_bytes()), sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::write(LogLevel::Error, "Audio: the sound device refused a clip of " + std::to_string(samples.size()) +
                                    " samples");
    return 0;
  }
  m_buffers.push_back(buffer);
  return buffer;
}

void AudioDevice::deleteBuffer(unsigned buffer, std::uint64_t session) {
  if (buffer == 0 || !isCurrent(session)) return;
  std::erase(m_buffers, buffer);
  ALuint id = buffer;
  alDeleteBuffers(1, &id);
}

unsigned AudioDevice::makeSource() {
  if (!ensureOpen()) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  m_sources.push_back(source);
  return source;
}

void AudioDevice::deleteSource(unsigned source, std::uint64_t session) {
  if (source == 0 || !isCurrent(session)) return;
  std::erase(m_sources, source);
  ALuint id = source;
  alSourceStop(id);
  alDeleteSources(1, &id);
}

}  // namespace platform
