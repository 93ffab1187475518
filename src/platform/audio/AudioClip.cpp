#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>

#include "platform/audio/AudioDevice.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"

namespace platform {
namespace {

constexpr const char* kExtensions[] = {".ogg", ".wav", ".flac"};

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

std::optional<std::filesystem::path> AudioClip::fileOf(std::string_view name) {
  if (!AppFolders::isContained(name)) return std::nullopt;
  const std::filesystem::path base = AppFolders::resourcesFolder();
  for (const char* extension : kExtensions) {
    std::filesystem::path file = base / (std::string(name) + extension);
    if (Files::fileExists(file)) return file;
  }
  return std::nullopt;
}

std::unique_ptr<AudioClip> AudioClip::decode(std::string name, const std::filesystem::path& file) {
  const auto fail = [&](const std::string& why) {
    return std::runtime_error("the sound file " + file.string() + " " + why);
  };
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
  if (!sound) throw fail(std::string("cannot be decoded: ") + sf_strerror(nullptr));
  if (info.channels != 1 && info.channels != 2) {
    throw fail("has " + std::to_string(info.channels) + " channels; a clip has one or two");
  }
  if (info.samplerate <= 0 || info.samplerate > 384000) {
    throw fail("has a sample rate of " + std::to_string(info.samplerate) + " Hz");
  }
  if (info.frames <= 0) throw fail("holds no sound");
  if (info.frames > kMaxFrames) throw fail("is longer than a clip may be");

  std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  // Read to the end: a stream may hold fewer frames than its header announced.
  sf_count_t read = 0;
  while (read < info.frames) {
    const sf_count_t got = sf_readf_short(sound.get(), samples.data() + read * info.channels, info.frames - read);
    if (got <= 0) break;
    read += got;
  }
  if (sf_error(sound.get()) != SF_ERR_NO_ERROR) throw fail(std::string("is damaged: ") + sf_strerror(sound.get()));
  if (read == 0) throw fail("holds no sound");
  samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), info.channels, info.samplerate, std::move(samples)));
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : Asset(std::move(name)), m_channels(channels), m_sampleRate(sampleRate), m_samples(std::move(samples)) {}

AudioClip::~AudioClip() { AudioDevice::shared().deleteBuffer(m_buffer, m_bufferSession); }

unsigned AudioClip::deviceBuffer() const {
  AudioDevice& device = AudioDevice::shared();
  if (m_buffer != 0 && device.isCurrent(m_bufferSession)) return m_buffer;
  m_buffer = device.makeBuffer(m_channels, m_sampleRate, m_samples);
  m_bufferSession = device.session();
  return m_buffer;
}

}  // namespace platform
