// The framing against literal bytes: the layout README.md documents, and what the reader makes
// of every prefix of a frame, of foreign head bytes and of a length beyond the bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "android_likeDll/Frame.h"

namespace {

using android_like::FrameKind;
using android_like::FrameLimits;
using android_like::FrameStatus;
using Bytes = std::vector<std::uint8_t>;

// Checks the frame functions and the hello body against bytes written out by hand, so an error
// made alike in writing and reading cannot cancel out. The frame cases share these limits, head
// bytes 5A A5 and a body of at most 16, and two of them cut or extend the 12-byte frame below.
constexpr FrameLimits kLimits{0x5A, 0xA5, 16};

// head 5A A5, message, command 0xBEEF, body of 3 bytes.
const Bytes kMessage = {0x5A, 0xA5, 0x01, 0xBE, 0xEF, 0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c'};

TEST(FrameTest, HeaderIsHeadBytesKindCommandAndLengthBigEndian) {
  Bytes out;
  android_like::appendFrameHeader(out, 0x5A, 0xA5, FrameKind::Message, 0xBEEF, 3);
  out.insert(out.end(), {'a', 'b', 'c'});
  EXPECT_EQ(out, kMessage);

  const auto frame = android_like::readFrame(kMessage.data(), kMessage.size(), kLimits);
  ASSERT_EQ(frame.status, FrameStatus::Complete);
  EXPECT_EQ(frame.header.kind, 1);
  EXPECT_EQ(frame.header.command, 0xBEEF);
  EXPECT_EQ(frame.header.length, 3u);
  EXPECT_EQ(frame.consumed, kMessage.size());
  // The body points into the caller's buffer and is no copy, so the buffer has to outlive the
  // frame. Nine is 2 head bytes + 1 kind + 2 command + 4 length.
  EXPECT_EQ(frame.body, kMessage.data() + 9);
}

TEST(FrameTest, EveryPrefixOfAFrameNeedsMoreAndExtraBytesStayUnread) {
  for (std::size_t size = 0; size < kMessage.size(); ++size) {
    EXPECT_EQ(android_like::readFrame(kMessage.data(), size, kLimits).status, FrameStatus::NeedMore) << size;
  }
  Bytes two = kMessage;
  // Four bytes of a second frame follow; consumed must stay 12, not 16, as it marks where the next
  // frame starts.
  two.insert(two.end(), kMessage.begin(), kMessage.begin() + 4);
  const auto frame = android_like::readFrame(two.data(), two.size(), kLimits);
  ASSERT_EQ(frame.status, FrameStatus::Complete);
  EXPECT_EQ(frame.consumed, kMessage.size());
}

TEST(FrameTest, ForeignHeadBytesAndLengthsBeyondTheBoundAreRefusedBeforeTheBody) {
  struct Case {
    const char* name;
    Bytes input;
    FrameStatus expected;
  };
  // Each check runs on as little input as settles it: one wrong byte is BadHead rather than
  // NeedMore, and 17 is TooLarge at once while 16 waits for its body.
  const Case cases[] = {
      {"first head byte wrong, alone", {0x00}, FrameStatus::BadHead},
      {"second head byte wrong", {0x5A, 0x00, 0x01}, FrameStatus::BadHead},
      {"length 17 over a bound of 16, no body yet", {0x5A, 0xA5, 0x01, 0, 1, 0, 0, 0, 17}, FrameStatus::TooLarge},
      {"length 2^32-1", {0x5A, 0xA5, 0x01, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, FrameStatus::TooLarge},
      {"length 16 at the bound, body missing", {0x5A, 0xA5, 0x01, 0, 1, 0, 0, 0, 16}, FrameStatus::NeedMore},
      {"empty body", {0x5A, 0xA5, 0x03, 0, 0, 0, 0, 0, 0}, FrameStatus::Complete},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(android_like::readFrame(c.input.data(), c.input.size(), kLimits).status, c.expected) << c.name;
  }
}

TEST(FrameTest, HelloCarriesVersionCodeClientIdAndTheTestBytes) {
  android_like::Hello hello;
  hello.version = 0x01020304;
  hello.code = 7;
  hello.clientId = -2;
  hello.test = {'k', 'e', 'y'};
  const Bytes body = android_like::encodeHello(hello);
  // -2 goes out as FF FF FF FE. The test bytes have no length of their own: they are whatever
  // follows the fixed fields.
  EXPECT_EQ(body, (Bytes{1, 2, 3, 4, 7, 0xFF, 0xFF, 0xFF, 0xFE, 'k', 'e', 'y'}));

  const auto back = android_like::decodeHello(body.data(), body.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, hello.version);
  EXPECT_EQ(back->code, 7);
  EXPECT_EQ(back->clientId, -2);
  EXPECT_EQ(back->test, hello.test);
  // The fixed fields take 4 + 1 + 4 = 9 bytes, so 8 cannot hold a hello.
  EXPECT_FALSE(android_like::decodeHello(body.data(), 8));
}

}  // namespace
