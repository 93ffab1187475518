#include "Frame.h"

#include "Wire.h"

namespace android_like {

FrameRead readFrame(const std::uint8_t* data, std::size_t size, const FrameLimits& limits) {
  FrameRead result;
  const auto ending = [&result](FrameStatus status) {
    result.status = status;
    return result;
  };
  // The head bytes are checked as soon as they arrive, so a stream out of step is found
  // without waiting for a header's worth of bytes.
  if (size >= 1 && data[0] != limits.head1) return ending(FrameStatus::BadHead);
  if (size >= 2 && data[1] != limits.head2) return ending(FrameStatus::BadHead);
  if (size < kFrameHeaderSize) return result;

  result.header.head1 = data[0];
  result.header.head2 = data[1];
  result.header.kind = data[2];
  result.header.command = getU16(data + 3);
  result.header.length = getU32(data + 5);
  if (result.header.length > limits.maxBody) return ending(FrameStatus::TooLarge);
  if (size - kFrameHeaderSize < result.header.length) return result;

  result.status = FrameStatus::Complete;
  result.body = data + kFrameHeaderSize;
  result.consumed = kFrameHeaderSize + result.header.length;
  return result;
}

void appendFrameHeader(std::vector<std::uint8_t>& out, std::uint8_t head1, std::uint8_t head2, FrameKind kind,
                       std::uint16_t command, std::uint32_t length) {
  putU8(out, head1);
  putU8(out, head2);
  putU8(out, static_cast<std::uint8_t>(kind));
  putU16(out, command);
  putU32(out, length);
}

std::vector<std::uint8_t> encodeHello(const Hello& hello) {
  std::vector<std::uint8_t> body;
  body.reserve(kHelloFixedSize + hello.test.size());
  putU32(body, static_cast<std::uint32_t>(hello.version));
  putU8(body, hello.code);
  putU32(body, static_cast<std::uint32_t>(hello.clientId));
  body.insert(body.end(), hello.test.begin(), hello.test.end());
  return body;
}

std::optional<Hello> decodeHello(const std::uint8_t* body, std::size_t size) {
  if (size < kHelloFixedSize) return std::nullopt;
  Hello hello;
  hello.version = static_cast<std::int32_t>(getU32(body));
  hello.code = body[4];
  hello.clientId = static_cast<std::int32_t>(getU32(body + 5));
  hello.test.assign(body + kHelloFixedSize, body + size);
  return hello;
}

}  // namespace android_like
