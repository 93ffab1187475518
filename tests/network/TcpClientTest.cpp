// ITcpClient end to end: the bridge binds the real android_likeDll and talks to the test game
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "TcpTestSupport.h"
#include "network/C_SOCKET_STATE.h"
#include "network/ITcpBase.h"
#include "network/NativeLibrary.h"
#include "support/LogRecorder.h"

namespace {

using Game::ConfigXML;
using Game::ITcpClient;
using platform::LogLevel;
using tcptest::Handler;

// Drives ITcpClient through whole connections: a message is written with begin, sss and end, the
// test server echoes it, and the message handler reads it back. pumpUntil runs the client until a
// condition on the recorded calls holds, so each step waits for its callback before results are
// checked. The fixture puts a fresh configuration and server under each test, while the tests
// create their own clients, since some need one that is idle, quit or replaced. The binding tests
// at the end use no connection and look up the library's exported names directly.
class TcpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigXML::xml = tcptest::makeConfig();
    server.start();
  }
  // Clients are locals of the test bodies, so they are gone before the configuration is dropped.
  void TearDown() override { ConfigXML::xml.reset(); }

  // Runs `client` against the server and pumps until the server accepted it.
  void connect(ITcpClient& client, tcptest::Calls& calls) {
    calls.attach(client);
    // The count is taken before the start, so a second run with the same recorder waits for a new
    // acceptance and is not satisfied by the earlier one.
    const std::size_t secured = calls.count(Handler::Secure);
    client.RunClient("127.0.0.1", server.port());
    ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Secure) > secured; }));
  }

  void sendText(ITcpClient& client, std::uint16_t cmd, const std::string& text) {
    client.begin(cmd);
    client.sss(text);
    client.end();
  }

  testsupport::LogRecorder log;
  gameserver::GameServer server{tcptest::serverSettings()};
};

TEST_F(TcpClientTest, EchoedMessageReadsBackEveryFieldType) {
  ITcpClient client;
  tcptest::Calls calls;
  connect(client, calls);
  EXPECT_EQ(client.State(), Game::C_SOCKET_STATE::C_ConnectSecure);

  // The start values differ from what is sent, so a field that was not read shows up; the string
  // expected to come back empty starts with text for that reason.
  struct Fields {
    bool b = false;
    std::uint8_t u8 = 0;
    std::int8_t s8 = 0;
    std::uint16_t u16 = 0;
    std::int16_t s16 = 0;
    std::int32_t s32 = 0;
    std::uint32_t u32 = 0;
    double f64 = 0;
    float f32 = 0;
    std::int64_t s64 = 0;
    std::string text;
    std::string text16;
    std::string empty = "not read yet";
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(5, 0xEE);
    std::string exact;
    std::int32_t after = 0;
  } got;
  // The order must match the writes below exactly: the body carries no field names or types, so
  // one read of the wrong width would shift all that follow.
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) {
    tcp.read(got.b);
    tcp.read(got.u8);
    tcp.read(got.s8);
    tcp.read(got.u16);
    tcp.read(got.s16);
    tcp.read(got.s32);
    tcp.read(got.u32);
    tcp.read(got.f64);
    tcp.read(got.f32);
    tcp.read(got.s64);
    tcp.read(got.text);
    tcp.read_utf8(got.text16);
    tcp.read(got.empty);
    tcp.read(got.bytes, 5);
    tcp.read(got.exact, 7);
    tcp.read(got.after);
  };

  // The length is given because a plain literal would end at the NUL: 6 bytes for the first two
  // characters, 1 for the NUL, 3 for the last.
  const std::string withNul("日本\0語", 10);
  client.begin(0xBEEF);
  client.sss(true);
  client.sss(std::uint8_t{250});
  client.sss(std::int8_t{-7});
  client.sss(std::uint16_t{65000});
  client.sss(std::int16_t{-30000});
  client.sss(std::int32_t{-2000000000});
  client.sss(std::uint32_t{4000000000u});
  client.sss(3.25);
  client.sss(-1.5f);
  client.sss(std::int64_t{-9000000000000000000});
  // The trailing space, tab and line break do not come back: the expected text ends at the last
  // letter.
  client.sss("héllo wörld \t\r\n");
  // The ideographic space U+3000 and the space after it are trimmed from the end too, while the
  // NUL inside the text survives.
  client.sss_utf8(withNul + "\u3000 ");
  // A null pointer travels as an empty text and still takes its place in the message, so the reads
  // after it stay aligned.
  client.sss(static_cast<const char*>(nullptr));
  const std::vector<std::uint8_t> bytes{1, 2, 3, 0, 255};
  client.sss(bytes, 5);
  const std::string exact = "  café";  // 7 bytes, leading spaces kept
  // Bytes sent with an explicit count are not treated as text: 2 spaces, 3 ASCII letters and 2
  // bytes for the accented one make the 7 that both sides must name.
  client.sss(std::span(reinterpret_cast<const std::uint8_t*>(exact.data()), exact.size()), 7);
  // Closes the message as an alignment check: had an earlier field taken too many or too few
  // bytes, this number would come back wrong.
  client.sss(std::int32_t{123456});
  client.end();

  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Command) == 1; }));
  // The command has its top bit set and must arrive as 48879, not as a negative 16-bit number.
  EXPECT_EQ(calls.last(Handler::Command)->cmd, 0xBEEF);
  EXPECT_EQ(calls.last(Handler::Command)->state, Game::C_SOCKET_STATE::C_ConnectSecure);
  EXPECT_TRUE(got.b);
  EXPECT_EQ(got.u8, 250);
  EXPECT_EQ(got.s8, -7);
  EXPECT_EQ(got.u16, 65000);
  EXPECT_EQ(got.s16, -30000);
  EXPECT_EQ(got.s32, -2000000000);
  EXPECT_EQ(got.u32, 4000000000u);
  // Exact comparison is sound here because 3.25 and -1.5 have exact binary forms.
  EXPECT_EQ(got.f64, 3.25);
  EXPECT_EQ(got.f32, -1.5f);
  EXPECT_EQ(got.s64, -9000000000000000000);
  EXPECT_EQ(got.text, "héllo wörld");
  EXPECT_EQ(got.text16, withNul);
  EXPECT_EQ(got.empty, "");
  EXPECT_EQ(got.bytes, bytes);
  EXPECT_EQ(got.exact, exact);
  EXPECT_EQ(got.after, 123456);
  EXPECT_EQ(client.read_CMDCount(), 1);
  // The library's connect callback is never registered.
  EXPECT_EQ(calls.count(Handler::Connect), 0u);
  EXPECT_EQ(calls.count(Handler::Except), 0u);

  // What the server saw of the configuration: the head bytes on the wire, and the hello.
  const auto hellos = server.hellos();
  ASSERT_EQ(hellos.size(), 1u);
  EXPECT_EQ(hellos[0].head1, tcptest::kHead1);
  EXPECT_EQ(hellos[0].head2, tcptest::kHead2);
  EXPECT_EQ(hellos[0].hello.version, 3);
  EXPECT_EQ(hellos[0].hello.code, 7);
  EXPECT_EQ(hellos[0].hello.clientId, 42);
  EXPECT_EQ(std::string(hellos[0].hello.test.begin(), hellos[0].hello.test.end()), tcptest::kSafeCode);
}

TEST_F(TcpClientTest, MessageWrittenWhileConnectingGoesOutOnceTheServerAccepts) {
  ITcpClient client;
  tcptest::Calls calls;
  calls.attach(client);
  std::string echoed;
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) { tcp.read(echoed); };
  client.RunClient("127.0.0.1", server.port());
  // Written with no pumping since RunClient, so the client has not yet reported the acceptance;
  // the message has to be held back, not dropped.
  sendText(client, 1, "early");
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Command) == 1; }));
  EXPECT_EQ(echoed, "early");
  ASSERT_EQ(calls.calls.size(), 2u);  // accepted first, then the echo
  EXPECT_EQ(calls.calls[0].handler, Handler::Secure);
}

TEST_F(TcpClientTest, ServerHangingUpRaisesDisconnectAndConnectServerReconnects) {
  ITcpClient client;
  tcptest::Calls calls;
  connect(client, calls);
  // The client is already connected, so this call opens nothing new: a single further hello is
  // counted after the loss below.
  EXPECT_TRUE(client.ConnectServer());  // automatic reconnection from now on

  server.closeAll();
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Disconnect) == 1; }));
  const auto* lost = calls.last(Handler::Disconnect);
  EXPECT_EQ(lost->cmd, -1);  // closed by the peer between frames
  EXPECT_EQ(lost->state, Game::C_SOCKET_STATE::C_Free);
  EXPECT_EQ(lost->socketid, 1);

  // No call asks for this connection. Pumping alone brings it about, and its socket id goes up
  // from 1 to 2.
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Secure) == 2; }));
  EXPECT_EQ(calls.last(Handler::Secure)->socketid, 2);
  EXPECT_EQ(server.hellos().size(), 2u);

  std::string echoed;
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) { tcp.read(echoed); };
  sendText(client, 9, "again");
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Command) == 1; }));
  EXPECT_EQ(echoed, "again");
}

TEST_F(TcpClientTest, DisconnectServerPassesItsKindAndStopsReconnecting) {
  ITcpClient client;
  tcptest::Calls calls;
  connect(client, calls);
  // The first argument comes back as the reason in the disconnect callback. It is positive here,
  // whereas the hang-up by the server is reported as -1.
  client.DisconnectServer(2, 9);
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Disconnect) == 1; }));
  EXPECT_EQ(calls.last(Handler::Disconnect)->cmd, 2);
  EXPECT_EQ(client.State(), Game::C_SOCKET_STATE::C_Free);

  // Writing now has nowhere to go: the library says so instead of dropping it silently.
  sendText(client, 1, "lost");
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Except) == 1; }));
  EXPECT_EQ(calls.last(Handler::Except)->cmd, 10);

  // An explicit disconnect is not final: the same client can be told to connect again without
  // another RunClient.
  EXPECT_TRUE(client.ConnectServer());
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Secure) == 2; }));
}

TEST_F(TcpClientTest, RunClientTwiceDoesNothingAndRunsAgainAfterQuitClient) {
  ITcpClient client;
  tcptest::Calls calls;
  connect(client, calls);
  // The client is still running, so this second start must be ignored; the single start line in
  // the log shows that.
  client.RunClient("127.0.0.1", server.port());
  const auto started = log.lines(LogLevel::Log, "startTcpClient...指针地址:");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].substr(started[0].find('/')), "/9");  // the address's byte count

  client.QuitClient();
  EXPECT_EQ(log.lines(LogLevel::Log, "关闭客户端..."), std::vector<std::string>{"关闭客户端...0"});
  client.QuitClient();  // idle: nothing
  EXPECT_EQ(log.lines(LogLevel::Log, "关闭客户端...").size(), 1u);

  // The same client and recorder are used again, which shows that quitting leaves the object ready
  // for a new run; the server counts a second hello.
  connect(client, calls);
  EXPECT_EQ(server.hellos().size(), 2u);
  std::string echoed;
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) { tcp.read(echoed); };
  sendText(client, 3, "second run");
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Command) == 1; }));
  EXPECT_EQ(echoed, "second run");
}

TEST_F(TcpClientTest, IdleClientPassesHandleZeroAndNothingHappens) {
  ITcpClient client;
  tcptest::Calls calls;
  calls.attach(client);
  EXPECT_EQ(client.State(), Game::C_SOCKET_STATE::C_Free);
  // RunClient has not been called, so there is no connection behind these calls; each has to
  // return without a callback or an exception.
  client.begin(1);
  client.sss(std::int32_t{5});
  client.sss("text");
  client.end();
  std::int32_t number = 77;
  client.read(number);
  // Idle reads differ by type: a number becomes 0 and a text is emptied, but the byte vector below
  // keeps its contents.
  EXPECT_EQ(number, 0);
  std::string text = "kept";
  client.read(text);
  EXPECT_EQ(text, "");
  std::vector<std::uint8_t> bytes{9, 9};
  client.read(bytes, 2);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{9, 9}));
  EXPECT_FALSE(client.ConnectServer());
  client.ResetIP("127.0.0.1", server.port());
  client.DisconnectServer(1, 1);
  client.ParseCommand();
  client.QuitClient();
  EXPECT_EQ(client.read_CMDCount(), 0);
  EXPECT_EQ(client.read_LoopCount(), 0);
  EXPECT_EQ(client.read_QueueCount(), 0);
  // None of the calls above, ParseCommand included, may have reached a handler, and quitting an
  // idle client logs no closing line.
  EXPECT_TRUE(calls.calls.empty());
  EXPECT_TRUE(log.lines(LogLevel::Log, "关闭客户端").empty());
}

TEST_F(TcpClientTest, HandleValueReusedByTheLibraryLeadsToTheNewClient) {
  // Held by pointer so that the test can choose the moment of destruction, which has to come after
  // the second client has started.
  auto first = std::make_unique<ITcpClient>();
  tcptest::Calls firstCalls;
  connect(*first, firstCalls);
  // Quitting frees the slot in the library while the old object lives on, so two objects come to
  // know the same handle value.
  first->QuitClient();

  ITcpClient second;
  tcptest::Calls secondCalls;
  connect(second, secondCalls);
  // The library hands the freed slot out again: both started under the same handle value.
  const auto started = log.lines(LogLevel::Log, "startTcpClient...指针地址:");
  ASSERT_EQ(started.size(), 2u);
  // Equal lines mean equal handles, since the line carries the handle and the address length.
  // Without this the rest of the test would prove nothing about reuse.
  EXPECT_EQ(started[0], started[1]);

  // Callbacks find their client by handle. If the old destructor removed the entry without
  // checking whose it is, the echo below would reach nobody.
  first.reset();  // the old client going must not take the new one's route with it
  std::string echoed;
  secondCalls.onMessage = [&](ITcpClient& tcp, std::int32_t) { tcp.read(echoed); };
  sendText(second, 4, "mine");
  ASSERT_TRUE(tcptest::pumpUntil(second, [&] { return secondCalls.count(Handler::Command) == 1; }));
  EXPECT_EQ(echoed, "mine");
  EXPECT_EQ(firstCalls.count(Handler::Command), 0u);
}

TEST_F(TcpClientTest, RefusedSafeCodeEndsInExceptAndDisconnect) {
  // Changed after SetUp but before RunClient, so the hello already carries the wrong code; the
  // next test gets a new configuration.
  ConfigXML::xml->SafeCode = "wrong";
  ITcpClient client;
  tcptest::Calls calls;
  calls.attach(client);
  client.RunClient("127.0.0.1", server.port());
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Disconnect) == 1; }));
  // A refusal shows as exception 3 and then as a disconnect with reason -6; no acceptance is
  // reported at any point.
  EXPECT_EQ(calls.cmds(Handler::Except), std::vector<std::int32_t>{3});
  EXPECT_EQ(calls.last(Handler::Disconnect)->cmd, -6);
  EXPECT_EQ(calls.count(Handler::Secure), 0u);
  ASSERT_EQ(server.hellos().size(), 1u);
  // The server records refused hellos as well, so the flag is what tells them from accepted ones.
  EXPECT_FALSE(server.hellos()[0].accepted);
}

TEST_F(TcpClientTest, HandlerErrorStaysOnOurSideOfTheLibraryAndIsReported) {
  ITcpClient client;
  tcptest::Calls calls;
  connect(client, calls);
  // The exception is thrown inside a callback that the library invoked. The bridge has to catch it
  // there, log its text and let the library know by other means, which then comes back as code 12.
  calls.onMessage = [](ITcpClient&, std::int32_t) { throw std::runtime_error("handler broke"); };
  sendText(client, 5, "boom");
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Except) == 1; }));
  EXPECT_EQ(calls.last(Handler::Except)->cmd, 12);  // the library heard the callback fail
  const auto errors = log.lines(LogLevel::Exception);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "handler broke");

  // The connection goes on.
  std::string echoed;
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) { tcp.read(echoed); };
  sendText(client, 6, "after");
  // Two, because the message whose handler threw was recorded as well.
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(Handler::Command) == 2; }));
  EXPECT_EQ(echoed, "after");
}

TEST(TcpLibraryBindingTest, EveryEntryPointIsExportedUnderItsName) {
  // The library is searched for these exact strings, so a renamed export breaks the bridge at run
  // time and not at build time. A new entry point belongs in this list too.
  const char* entries[] = {"NewTcpClient",
                           "setCongfigXML",
                           "setIPv6",
                           "parseCommand",
                           "runClient",
                           "connectServer",
                           "autoConnectServer",
                           "resetIP",
                           "disconnectServer",
                           "setClientCommand",
                           "setSecurityConnect",
                           "setDisConnect",
                           "setExcept",
                           "setConnect",
                           "closeClient",
                           "getState",
                           "beginClient",
                           "endClient",
                           "write_s64",
                           "write_s32",
                           "write_s16",
                           "write_s8",
                           "write_u32",
                           "write_u16",
                           "write_u8",
                           "write_f32",
                           "write_f64",
                           "write_bool",
                           "writeData",
                           "read_s64",
                           "read_s32",
                           "read_s16",
                           "read_s8",
                           "read_u32",
                           "read_u16",
                           "read_u8",
                           "read_f32",
                           "read_f64",
                           "read_bool",
                           "readData",
                           "read_CMDCount",
                           "read_LoopCount",
                           "read_QueueCount"};
  Game::NativeLibrary library(Game::ITcpBase::GAMEDLL);
  // EXPECT and not ASSERT, so one run names each missing entry.
  for (const char* entry : entries) EXPECT_NO_THROW(library.symbol(entry)) << entry;
}

TEST(TcpLibraryBindingTest, MissingLibraryOrEntryPointFailsAtItsFirstCall) {
  // Construction does not load anything that could fail: the missing library shows at the first
  // symbol lookup, as an exception of its own type.
  Game::NativeLibrary absent("vexil_no_such_library");
  EXPECT_THROW(absent.symbol("NewTcpClient"), Game::NativeLibraryNotFound);
  Game::NativeLibrary library(Game::ITcpBase::GAMEDLL);
  // Here the library loads and the name alone is unknown, which has to be told apart from a
  // missing library.
  EXPECT_THROW(library.symbol("connectServerNow"), Game::EntryPointNotFound);
}

}  // namespace
