// The framing of android_likeDll (README.md beside this file describes it for server writers).
//
// A frame is a 9-byte header and a body:
//   byte 0    head byte 1 (the client's configured h1)
//   byte 1    head byte 2 (h2)
//   byte 2    kind: 1 message, 2 hello, 3 welcome, 4 refuse
//   bytes 3-4 command code, unsigned 16 bits (messages; 0 in the other kinds)
//   bytes 5-8 body length in bytes, unsigned 32 bits
// All integers big-endian. readFrame is the one place a received byte stream is cut into
// frames; it checks the head bytes and the length bound before any body byte is looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace android_like {

inline constexpr std::size_t kFrameHeaderSize = 9;

enum class FrameKind : std::uint8_t { Message = 1, Hello = 2, Welcome = 3, Refuse = 4 };

struct FrameHeader {
  std::uint8_t head1 = 0;
  std::uint8_t head2 = 0;
  std::uint8_t kind = 0;
  std::uint16_t command = 0;
  std::uint32_t length = 0;
};

// What a reader accepts: the head bytes every frame starts with and the largest body.
struct FrameLimits {
  std::uint8_t head1 = 0;
  std::uint8_t head2 = 0;
  std::uint32_t maxBody = 0;
};

enum class FrameStatus {
  Complete,  // one whole frame at the start of the input
  NeedMore,  // the input holds only the start of a frame (or nothing)
  BadHead,   // the first bytes are not the head bytes: the stream is out of step
  TooLarge,  // the header announces a body beyond maxBody
};

struct FrameRead {
  FrameStatus status = FrameStatus::NeedMore;
  FrameHeader header;                  // filled once the header is complete
  const std::uint8_t* body = nullptr;  // Complete: the body, inside the input
  std::size_t consumed = 0;            // Complete: header + body bytes
};

// Reads the frame at the start of data[0, size). Never reads past size, never allocates.
FrameRead readFrame(const std::uint8_t* data, std::size_t size, const FrameLimits& limits);

// Appends a header for a body of `length` bytes that the caller appends next.
void appendFrameHeader(std::vector<std::uint8_t>& out, std::uint8_t head1, std::uint8_t head2, FrameKind kind,
                       std::uint16_t command, std::uint32_t length);

// The hello body, the client's first frame on every connection.
struct Hello {
  std::int32_t version = 0;
  std::uint8_t code = 0;
  std::int32_t clientId = 0;
  std::vector<std::uint8_t> test;  // the configured test bytes, the rest of the body
};
inline constexpr std::size_t kHelloFixedSize = 9;

std::vector<std::uint8_t> encodeHello(const Hello& hello);
// None when the body is shorter than the fixed part.
std::optional<Hello> decodeHello(const std::uint8_t* body, std::size_t size);

}  // namespace android_like
