// AudioDevice: the app's one sound output (an OpenAL Soft device and context), opened on
// first use and kept until close(). A machine without any output device plays nothing: the
// first use logs one warning and every later one is a quiet no-op.
//
//   writeTo(file)     before the first sound: what plays goes to a WAV file instead of a
//                     sound device (OpenAL Soft's wave writer, which writes in real time)
//   ensureOpen()      opens the device on first call; false without one
//   close()           deletes every source and buffer made, closes the device (a WAV file
//                     gets its final header); the next use opens a new session
//   makeSource / makeBuffer / delete...   the handles AudioSource and AudioClip hold; each
//                     belongs to a session, and handles of an earlier session read as gone
//
// Frame thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioDevice {
 public:
  static AudioDevice& shared();

  // Routes the output into `file` (WAV, 44.1 kHz, 16-bit stereo). Only before the first sound
  // of the process: afterwards, and for a path the output writer cannot take, it fails with
  // the reason in `error`.
  bool writeTo(const std::filesystem::path& file, std::string& error);

  bool ensureOpen();
  bool isOpen() const { return m_device != nullptr; }
  void close();

  // The open session's number (0 when closed); isCurrent tells whether a handle's session is it.
  std::uint64_t session() const { return isOpen() ? m_session : 0; }
  bool isCurrent(std::uint64_t session) const { return session != 0 && session == this->session(); }

  // A buffer holding 16-bit interleaved samples; 0 without a device or when it cannot be made.
  unsigned makeBuffer(int channels, int sampleRate, std::span<const std::int16_t> samples);
  void deleteBuffer(unsigned buffer, std::uint64_t session);
  // A source; 0 without a device.
  unsigned makeSource();
  void deleteSource(unsigned source, std::uint64_t session);

 private:
  AudioDevice() = default;

  void* m_device = nullptr;   // ALCdevice*
  void* m_context = nullptr;  // ALCcontext*
  std::uint64_t m_session = 0;
  bool m_failed = false;      // no device could be opened; stays so until close()
  bool m_configured = false;  // OpenAL has read its configuration (first open attempt done)
  std::filesystem::path m_pendingConfig;
  std::vector<unsigned> m_sources;
  std::vector<unsigned> m_buffers;
};

}  // namespace platform
