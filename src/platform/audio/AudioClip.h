// AudioClip: a sound decoded once into 16-bit samples (libsndfile: OGG Vorbis, WAV, FLAC),
// loaded by name from the resource folders like other assets:
//   Resources::load<AudioClip>("Music/StartBMG")   resources/Music/StartBMG.ogg (.wav, .flac)
// The samples stay in memory for as long as the clip is loaded; the sound device gets its
// own copy (one buffer per clip) the first time a source plays it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace platform {

class AudioClip : public Asset {
 public:
  // Clips longer than this are refused (a header that claims more is not trusted).
  static constexpr std::int64_t kMaxFrames = std::int64_t{48000} * 60 * 30;

  // Decodes a sound file. Throws std::runtime_error naming the file when it cannot be read
  // or decoded, has no samples, or has other than one or two channels.
  static std::unique_ptr<AudioClip> decode(std::string name, const std::filesystem::path& file);
  // The file a resource name stands for, when there is one.
  static std::optional<std::filesystem::path> fileOf(std::string_view name);

  ~AudioClip() override;

  int channels() const { return m_channels; }
  int sampleRate() const { return m_sampleRate; }
  // Interleaved samples, channels() per frame.
  std::span<const std::int16_t> samples() const { return m_samples; }
  std::int64_t frames() const { return static_cast<std::int64_t>(m_samples.size()) / m_channels; }
  // Length in seconds.
  double length() const { return static_cast<double>(frames()) / m_sampleRate; }

  // The sound device's buffer of this clip, made on first use; 0 without a device.
  unsigned deviceBuffer() const;

 private:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

  int m_channels;
  int m_sampleRate;
  std::vector<std::int16_t> m_samples;
  mutable unsigned m_buffer = 0;
  mutable std::uint64_t m_bufferSession = 0;
};

}  // namespace platform
