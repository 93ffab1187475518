/*
 * Sends the process's sound to a WAV file through the shared audio device, judges progress by the
 * file's size, and turns the finished file into mono samples that can be measured. The path
 * function opens the output on its first call, and the progress functions ask it for the path, so
 * they can open it too. Closing and reading back ends the recording; the measuring methods then
 * work only on the copy in memory. Writing tone clips stands apart from this and uses no device.
 */
#include "support/AudioOut.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/audio/AudioDevice.h"

namespace testsupport {
namespace {

// The writer's format: 44.1 kHz, 16-bit stereo, after a WAVE_FORMAT_EXTENSIBLE header.
constexpr double kBytesPerSecond = 44100.0 * 2 * 2;
// What follows the header is sample data alone, so a file of 176468 bytes holds 176400 / 176400 =
// 1 second.
constexpr std::uintmax_t kHeaderBytes = 68;

// Gives an index no larger than the sample count, so callers can use it directly as a loop bound:
// at 44100 Hz, 0.5 s gives 22050, and a negative time gives 0.
std::size_t sampleAt(const AudioReadBack& audio, double seconds) {
  const double at = std::max(0.0, seconds) * audio.sampleRate;
  return std::min(audio.mono.size(), static_cast<std::size_t>(at));
}

}  // namespace

const std::filesystem::path& audioOutFile() {
  static const std::filesystem::path file = [] {
    // The process id keeps test binaries that run at the same time from writing to one file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vexil-test-audio-" + std::to_string(::getpid()) + ".wav");
    std::string error;
    if (!platform::AudioDevice::shared().writeTo(path, error)) throw std::runtime_error(error);
    std::atexit([] {
      platform::AudioDevice::shared().close();
      std::error_code ignored;
      std::filesystem::remove(audioOutFile(), ignored);
    });
    return path;
  }();
  return file;
}

double audioWrittenSeconds() {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(audioOutFile(), error);
  if (error || size <= kHeaderBytes) return 0;
  return static_cast<double>(size - kHeaderBytes) / kBytesPerSecond;
}

bool waitForAudioWritten(double seconds, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // The size is looked at before the clock, so sound that is already there counts even with a
  // `bound` of zero.
  while (audioWrittenSeconds() < seconds) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

AudioReadBack closeAndReadAudioOut() {
  platform::AudioDevice::shared().close();
  SF_INFO info{};
  SNDFILE* sound = sf_open(audioOutFile().c_str(), SFM_READ, &info);
  if (sound == nullptr) throw std::runtime_error(std::string("cannot read the sound output: ") + sf_strerror(nullptr));
  std::vector<float> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  const sf_count_t read = sf_readf_float(sound, frames.data(), info.frames);
  sf_close(sound);
  AudioReadBack audio;
  audio.sampleRate = info.samplerate;
  // The read can return fewer frames than the header names; only those that were read are kept.
  audio.mono.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)));
  for (std::size_t i = 0; i < audio.mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < info.channels; ++c) sum += frames[i * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
    audio.mono[i] = sum / static_cast<float>(info.channels);
  }
  return audio;
}

double AudioReadBack::rms(double from, double to) const {
  const std::size_t begin = sampleAt(*this, from);
  const std::size_t end = sampleAt(*this, to);
  if (end <= begin) return 0;
  double sum = 0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(mono[i]) * mono[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

double AudioReadBack::peak(double from, double to) const {
  const std::size_t begin = sampleAt(*this, from);
  const std::size_t end = sampleAt(*this, to);
  double most = 0;
  for (std::size_t i = begin; i < end; ++i) most = std::max(most, static_cast<double>(std::fabs(mono[i])));
  return most;
}

double AudioReadBack::quietestWindow(double from, double to, double window) const {
  double quietest = 1e9;
  // Windows do not overlap, and a remainder shorter than `window` is left out: 0 to 0.12 s by 0.05
  // measures two. `window` must be above zero or the loop never advances. A window past the end of
  // the recording counts as silence, 0.
  for (double at = from; at + window <= to; at += window) quietest = std::min(quietest, rms(at, at + window));
  return quietest == 1e9 ? 0 : quietest;
}

void writeToneClip(const std::filesystem::path& file, double seconds, double hz, double amplitude) {
  constexpr int kRate = 44100;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = file.extension() == ".ogg" ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::filesystem::create_directories(file.parent_path());
  SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
  if (sound == nullptr) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
  }
  sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(sound);
}

}  // namespace testsupport
