// What the server may send that it should not: each case ends in the exception or the
// disconnect callback with its code, never in a crash, a hang or a read past a buffer, and
// what the client can still use goes on working.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TcpTestSupport.h"
#include "support/LogRecorder.h"

namespace {

using android_like::FrameKind;
using Game::ConfigXML;
using Game::ITcpClient;
using tcptest::Handler;
using Bytes = std::vector<std::uint8_t>;

// Feeds hand-built bytes from the test server to a connected client and checks what its callbacks
// report. The fixture brings the client to the accepted state; each test then sends raw bytes,
// pumps until the awaited callback has come and looks at the recorded calls. The header helper
// writes whatever length it is given, with no body to match, which is how false lengths get onto
// the wire.
Bytes header(std::uint8_t h1, std::uint8_t h2, std::uint8_t kind, std::uint32_t length) {
  Bytes out{h1, h2, kind, 0, 1};
  // Most significant byte first: 2u << 20 becomes 00 20 00 00.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(length >> shift));
  return out;
}

Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class TcpBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be in place before RunClient, as the client takes its settings from this shared
    // object.
    ConfigXML::xml = tcptest::makeConfig();
    server.start();
    calls.attach(client);
    client.RunClient("127.0.0.1", server.port());
    ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Secure) == 1; }));
  }
  void TearDown() override {
    // The client is a member and outlives the test body, so it is quit here while the server and
    // the recorded calls still exist.
    client.QuitClient();
    ConfigXML::xml.reset();
  }

  testsupport::LogRecorder log;
  gameserver::GameServer server{tcptest::serverSettings()};
  ITcpClient client;
  tcptest::Calls calls;
};

TEST_F(TcpBadInputTest, StreamsTheClientCannotFollowEndTheConnectionWithTheirCodes) {
  const Bytes message = tcptest::frame(FrameKind::Message, 1, {1, 2, 3, 4});
  struct Case {
    const char* name;
    Bytes bytes;
    // True makes the server hang up after the bytes; otherwise half a frame would leave the client
    // waiting for the rest.
    bool thenClose;
    std::vector<std::int32_t> excepts;
    std::int32_t reason;
  };
  const Case cases[] = {
      // The client's bound is 1024 KiB (ConfigXML.package_size): 2 MiB is refused from the header alone.
      {"length prefix beyond the bound", header(0x5A, 0xA5, 1, 2u << 20), false, {5}, -5},
      {"length prefix of 4 GiB", header(0x5A, 0xA5, 1, 0xFFFFFFFFu), false, {5}, -5},
      {"frame without the head bytes", header(0x00, 0x00, 1, 0), false, {4}, -4},
      {"message after garbage", concat(message, Bytes{0xFF, 0xFF, 0xFF}), false, {4}, -4},
      {"closed inside a frame's header", Bytes{0x5A, 0xA5, 0x01, 0x00}, true, {}, -2},
      {"closed inside a frame's body", concat(header(0x5A, 0xA5, 1, 100), Bytes(10, 0x41)), true, {}, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(client.ConnectServer());  // reconnect after each case
    ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return client.State() == 3; }));
    // Cleared after reconnecting, so the counts below belong to this case alone.
    calls.calls.clear();
    server.sendRawToAll(c.bytes, c.thenClose);
    ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Disconnect) == 1; }));
    // Broken framing gives an exception code and its negative as the reason, such as 5 and -5; a
    // hang-up inside a frame gives the reason -2 alone.
    EXPECT_EQ(calls.cmds(Handler::Except), c.excepts);
    EXPECT_EQ(calls.last(Handler::Disconnect)->cmd, c.reason);
    // Only the whole message before the garbage was handed out.
    EXPECT_EQ(calls.count(Handler::Command), std::string(c.name) == "message after garbage" ? 1u : 0u);
  }
}

TEST_F(TcpBadInputTest, UnknownFrameKindIsReportedAndSkipped) {
  const Bytes unknown = concat(header(0x5A, 0xA5, 0x09, 3), Bytes{7, 7, 7});
  const Bytes hello = tcptest::frame(FrameKind::Hello, 0, {});
  std::int32_t value = 0;
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) { tcp.read(value); };
  // The 42 reads back correctly only if exactly the 3 body bytes of the unknown frame were
  // skipped.
  server.sendRawToAll(concat(concat(unknown, hello), tcptest::frame(FrameKind::Message, 2, {0, 0, 0, 42})));
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Command) == 1; }));
  // Hello is a known kind, but coming from the server it is reported with the same code as kind 9.
  EXPECT_EQ(calls.cmds(Handler::Except), (std::vector<std::int32_t>{6, 6}));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(calls.count(Handler::Disconnect), 0u);
}

TEST_F(TcpBadInputTest, ReadingPastTheEndOfAMessageYieldsZeroAndIsReported) {
  std::int32_t wide = -1;
  std::int64_t wider = -1;
  std::uint8_t narrow = 0;
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) {
    tcp.read(wide);    // 4 bytes asked of 2: 0, nothing taken
    tcp.read(narrow);  // 1 byte: there
    tcp.read(wider);   // none left: 0
  };
  server.sendRawToAll(tcptest::frame(FrameKind::Message, 3, {0x11, 0x22}));
  // Two of the three reads fail, yet the message is expected to raise a single report.
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Except) == 1; }));
  EXPECT_EQ(wide, 0);
  EXPECT_EQ(narrow, 0x11);
  EXPECT_EQ(wider, 0);
  EXPECT_EQ(calls.last(Handler::Except)->cmd, 7);
}

TEST_F(TcpBadInputTest, TextLengthTheMessageDoesNotHoldIsAnErrorNotAnAllocation) {
  struct Case {
    const char* name;
    Bytes body;
    bool utf8;
    const char* error;
  };
  // A prefix with its top bit set is negative and ends in overflow_error: FF FF FF FE is -2, 80 00
  // is -32768. A positive one the body cannot fill ends in runtime_error: 01 2C asks for 300 bytes
  // where 3 follow.
  const Case cases[] = {
      {"32-bit length of 2^31-1 over 3 bytes", {0x7F, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}, false, "runtime_error"},
      {"32-bit length 10 over 3 bytes", {0, 0, 0, 10, 'a', 'b', 'c'}, false, "runtime_error"},
      {"negative 32-bit length", {0xFF, 0xFF, 0xFF, 0xFE, 'a'}, false, "overflow_error"},
      {"16-bit length 300 over 3 bytes", {0x01, 0x2C, 'a', 'b', 'c'}, true, "runtime_error"},
      {"negative 16-bit length", {0x80, 0x00}, true, "overflow_error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.calls.clear();
    std::string text = "unchanged";
    std::string failure;
    calls.onMessage = [&](ITcpClient& tcp, std::int32_t) {
      // overflow_error derives from runtime_error, so it is caught first; in the other order both
      // kinds would be recorded as runtime_error.
      try {
        c.utf8 ? tcp.read_utf8(text) : tcp.read(text);
      } catch (const std::overflow_error&) {
        failure = "overflow_error";
      } catch (const std::runtime_error&) {
        failure = "runtime_error";
      }
    };
    server.sendRawToAll(tcptest::frame(FrameKind::Message, 4, c.body));
    ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Command) == 1; }));
    EXPECT_EQ(failure, c.error);
    // Unlike the number reads, which set 0, a failed text read leaves its target alone.
    EXPECT_EQ(text, "unchanged");
  }
}

}  // namespace
