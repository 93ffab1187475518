// Test support for sound: the process's sound output goes to one WAV file (OpenAL Soft's
// wave writer, which writes in real time), tests wait until enough sound has been written,
// then close the device and read the file back. Also writes small tone clips.
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

namespace testsupport {

// The WAV file that everything played in this process goes to; routes the output there on
// the first call, which must come before the first sound.
const std::filesystem::path& audioOutFile();

// Seconds of sound written to the output since the device opened (from the file's size).
double audioWrittenSeconds();
// Waits until at least `seconds` have been written; false when `bound` passed first.
bool waitForAudioWritten(double seconds, std::chrono::seconds bound = std::chrono::seconds(60));

struct AudioReadBack {
  int sampleRate = 0;
  std::vector<float> mono;  // channels averaged, -1..1

  double seconds() const { return sampleRate > 0 ? static_cast<double>(mono.size()) / sampleRate : 0; }
  // Root mean square over [from, to) seconds (clamped to what was written).
  double rms(double from, double to) const;
  // Largest magnitude over [from, to) seconds.
  double peak(double from, double to) const;
  // The quietest window of `window` seconds over [from, to) by RMS.
  double quietestWindow(double from, double to, double window = 0.05) const;
};
// Closes the sound device (the file gets its final header) and reads what was written.
AudioReadBack closeAndReadAudioOut();

// Writes a sine tone of `seconds` at `hz` and `amplitude` (0..1), mono 44.1 kHz; the format
// follows the extension (.wav 16-bit PCM, .ogg Vorbis).
void writeToneClip(const std::filesystem::path& file, double seconds, double hz = 440, double amplitude = 0.5);

}  // namespace testsupport
