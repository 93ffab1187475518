// The bridge's calls into the library, as the recording build of android_likeDll saw them:
// the order of RunClient, the configuration's arguments, the handle every operation passes,
// and the length rules of texts and byte arrays. This binary finds the recording build first
// (its run path), and the library connects for real to the test game server.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TcpTestSupport.h"
#include "network/ITcpBase.h"
#include "support/LogRecorder.h"

namespace {

using Game::ConfigXML;
using Game::ITcpClient;
using platform::LogLevel;
using Lines = std::vector<std::string>;

// The recording build's extra exports.
class Recording {
 public:
  // Opening by bare name takes the loader's search order, so the run path decides which build is
  // found. If the library is already loaded, dlopen returns that same instance, whose record
  // covers the calls made through it.
  Recording() : m_library(::dlopen("libandroid_likeDll.so", RTLD_NOW | RTLD_LOCAL)) {
    if (m_library == nullptr) throw std::runtime_error(::dlerror());
    m_copy =
        reinterpret_cast<std::size_t (*)(char*, std::size_t)>(::dlsym(m_library, "android_likeDll_recordedCalls"));
    m_clear = reinterpret_cast<void (*)()>(::dlsym(m_library, "android_likeDll_clearRecordedCalls"));
    // A plain build lacks these two exports, so a wrong run path fails the test here instead of
    // looking like a bridge that made no calls.
    if (m_copy == nullptr || m_clear == nullptr) throw std::runtime_error("not the recording build");
  }
  ~Recording() { ::dlclose(m_library); }

  // The calls since the last take, without the polling calls the pump makes.
  Lines take() {
    // The first call, with no buffer, only asks for the length; the second fills the buffer and
    // the text is cut to what it returns.
    std::string text(m_copy(nullptr, 0), '\0');
    text.resize(m_copy(text.data(), text.size()));
    m_clear();
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      // How many of these lines appear depends on how often the pump ran, so keeping them would
      // make exact comparisons vary with timing. The parenthesis in the prefix keeps the match to
      // the whole function name.
      if (line.rfind("parseCommand(", 0) != 0 && line.rfind("getState(", 0) != 0) lines.push_back(line);
    }
    return lines;
  }

 private:
  void* m_library;
  std::size_t (*m_copy)(char*, std::size_t) = nullptr;
  void (*m_clear)() = nullptr;
};

// Two lower-case digits per byte, so "clé" (3 characters, 4 bytes) gives 636cc3a9.
std::string hex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // Where char is signed, the byte C3 is -61 and shifting it would index before the table; as
    // unsigned it is 195, giving digits 12 and 3.
    const auto b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Argument `index` of a recorded line "name(a,b,...)".
std::string argument(const std::string& line, std::size_t index) {
  std::istringstream in(line.substr(line.find('(') + 1));
  std::string part;
  // Each getline overwrites the part before it: for "setCongfigXML(11,22,3,...)" and index 2 it
  // reads 11, 22, then 3. The last argument would keep its closing parenthesis.
  for (std::size_t i = 0; i <= index; ++i) std::getline(in, part, ',');
  return part;
}

// A pointer that is no text does not become a boolean field.
template <class T>
concept Writable = requires(ITcpClient& client, T value) {
  client.sss(value);
};
// C++ converts any object pointer to bool implicitly, so a bool overload alone would accept an
// int*. The check runs at compile time, and both char pointer types must stay accepted as texts.
static_assert(!Writable<int*> && !Writable<const std::uint8_t*> && Writable<const char*> && Writable<char*>);

class TcpRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigXML::xml = tcptest::makeConfig();
    server.start();
    // The record belongs to the library, not to the fixture, so lines from an earlier test in the
    // same process are dropped here.
    recording.take();
  }
  void TearDown() override { ConfigXML::xml.reset(); }

  // Starts `client`, waits for the server's acceptance and forgets the calls so far; returns
  // the handle as the recording writes it.
  std::string run(ITcpClient& client, tcptest::Calls& calls) {
    // The handlers must be in place before RunClient, because the wait below counts the Secure
    // call they record.
    calls.attach(client);
    client.RunClient("127.0.0.1", server.port());
    // EXPECT rather than ASSERT, since the ASSERT macros return without a value and this function
    // returns a string.
    EXPECT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(tcptest::Handler::Secure) == 1; }));
    const Lines started = recording.take();
    // Index 2 relies on RunClient's fixed order: two configuration calls, then "NewTcpClient()=1",
    // from which "1" is cut. With fewer than three lines, at() throws.
    const std::string created = started.at(2);
    return created.substr(created.find('=') + 1);
  }

  gameserver::GameServer server{tcptest::serverSettings()};
  Recording recording;
  testsupport::LogRecorder log;
};

TEST_F(TcpRecordingTest, RunClientCallsTheLibraryInItsFixedOrderWithTheConfiguration) {
  auto& config = *ConfigXML::xml;
  // The numbers differ from one another, so two swapped arguments would show up in the recorded
  // lines.
  config.SendOne = 11;
  config.SendMax = 22;
  config.AutoTime = 3.7f;
  config.SafeCode = "clé";
  // The third byte must not reach the library: setIPv6 gets just 5A and A5, written as 90 and 165.
  config.Head = {0x5A, 0xA5, 0x01};
  config.IsIPv6 = 0;
  config.package_count = 33;
  config.package_size = 44;
  ITcpClient client;
  client.RunClient("127.0.0.1", server.port());
  const std::string port = std::to_string(server.port());
  const Lines expected = {
      "setCongfigXML(11,22,3," + hex("clé") + ",4)",
      "setIPv6(0,90,165,3,7,33,44)",
      "NewTcpClient()=1",
      "setClientCommand(1,fn)",
      "setSecurityConnect(1,fn)",
      "setDisConnect(1,fn)",
      "setExcept(1,fn)",
      "runClient(1,42," + hex("127.0.0.1") + ",9," + port + ")",
  };
  EXPECT_EQ(recording.take(), expected);
  EXPECT_EQ(log.lines(LogLevel::Log, "startTcpClient"), Lines{"startTcpClient...指针地址:1/9"});

  client.RunClient("127.0.0.1", server.port());  // running: no call, no line
  EXPECT_EQ(recording.take(), Lines{});
  EXPECT_EQ(log.lines(LogLevel::Log, "startTcpClient").size(), 1u);

  client.QuitClient();
  EXPECT_EQ(recording.take(), Lines{"closeClient(1)=0"});
  client.QuitClient();
  client.ParseCommand();
  // The handle was closed once; a second QuitClient adds no closeClient line. Parse calls are
  // filtered out by take, so this comparison speaks for the other calls.
  EXPECT_EQ(recording.take(), Lines{});
}

TEST_F(TcpRecordingTest, AutoTimeIsTruncatedTowardZero) {
  // The cases tell truncation from its neighbours: rounding down would turn -2.5 into -3, and
  // rounding to nearest would turn 0.9 into 1.
  const std::pair<float, std::string> cases[] = {{3.7f, "3"}, {-2.5f, "-2"}, {3.0f, "3"}, {0.9f, "0"}};
  for (const auto& [autoTime, atime] : cases) {
    ConfigXML::xml->AutoTime = autoTime;
    ITcpClient client;
    // No acceptance is awaited, because the argument under test is already in the first recorded
    // line.
    client.RunClient("127.0.0.1", 1);
    const Lines calls = recording.take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(argument(calls[0], 2), atime) << autoTime;
    client.QuitClient();
    // Drops the lines of QuitClient, so that calls[0] in the next round is the configuration call
    // again.
    recording.take();
  }
}

TEST_F(TcpRecordingTest, UnusableConfigurationIsRefusedBeforeAnyLibraryCall) {
  struct Case {
    const char* name;
    // The pointer is passed by reference so that a case can empty ConfigXML::xml itself, not just
    // change the object behind it.
    void (*spoil)(std::shared_ptr<ConfigXML>&);
  };
  // The last three cases matter because converting a NaN, an infinity or a float outside the
  // integer's range has no defined result in C++; 3e9 exceeds the 32-bit maximum of 2147483647.
  const Case cases[] = {
      {"no active configuration", [](std::shared_ptr<ConfigXML>& c) { c.reset(); }},
      {"absent SafeCode", [](std::shared_ptr<ConfigXML>& c) { c->SafeCode.reset(); }},
      {"one-byte Head", [](std::shared_ptr<ConfigXML>& c) { c->Head = {0x5A}; }},
      {"no Head", [](std::shared_ptr<ConfigXML>& c) { c->Head.clear(); }},
      {"AutoTime not a number", [](std::shared_ptr<ConfigXML>& c) { c->AutoTime = std::nanf(""); }},
      {"AutoTime beyond 32 bits", [](std::shared_ptr<ConfigXML>& c) { c->AutoTime = 3e9f; }},
      {"AutoTime infinite",
       [](std::shared_ptr<ConfigXML>& c) { c->AutoTime = -std::numeric_limits<float>::infinity(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigXML::xml = tcptest::makeConfig();
    c.spoil(ConfigXML::xml);
    ITcpClient client;
    EXPECT_ANY_THROW(client.RunClient("127.0.0.1", server.port()));
    // Not even setCongfigXML may appear, so every check has to come before the first library call.
    EXPECT_EQ(recording.take(), Lines{});
    // Still idle: a good configuration starts it.
    ConfigXML::xml = tcptest::makeConfig();
    client.RunClient("127.0.0.1", server.port());
    // Eight is the full start sequence, from setCongfigXML to runClient. It runs on the same
    // client object that just threw, so a refused start must not leave it marked as running.
    EXPECT_EQ(recording.take().size(), 8u);
    client.QuitClient();
    recording.take();
  }
  // Two head bytes and an empty SafeCode are enough.
  ConfigXML::xml->Head = {1, 2};
  ConfigXML::xml->SafeCode = "";
  ITcpClient client;
  client.RunClient("127.0.0.1", 1);
  const Lines calls = recording.take();
  ASSERT_GE(calls.size(), 2u);
  // An empty SafeCode is written as nothing between two commas, with length 0. The first two
  // numbers are makeConfig's 1 << 20 and 4 << 20, the third its 1.0f truncated.
  EXPECT_EQ(calls[0], "setCongfigXML(1048576,4194304,1,,0)");
  // makeConfig passes neither 1000 nor 1024; they are the configuration's own package_count and
  // package_size.
  EXPECT_EQ(calls[1], "setIPv6(0,1,2,3,7,1000,1024)");
}

TEST_F(TcpRecordingTest, ConnectionOperationsMapToTheLibraryAsDesigned) {
  ITcpClient client;
  tcptest::Calls calls;
  const std::string h = run(client, calls);
  client.ConnectServer();
  client.ResetIP("127.0.0.1", server.port());
  client.DisconnectServer(2, 9);
  client.begin(65535);
  client.end();
  client.OnHeart(5);
  client.TimeHeart(1.5f);
  EXPECT_EQ(client.TimeHeart(), 1.5f);
  const std::string port = std::to_string(server.port());
  // Seven operations leave five lines: OnHeart and the TimeHeart setter call nothing in the
  // library, and the 9 given to DisconnectServer is not passed on.
  EXPECT_EQ(recording.take(), (Lines{
                                  "autoConnectServer(" + h + ")=1",
                                  "resetIP(" + h + "," + hex("127.0.0.1") + ",9," + port + ")=1",
                                  "disconnectServer(" + h + ",2)",
                                  "beginClient(" + h + ",65535)",
                                  "endClient(" + h + ")",
                              }));
  client.QuitClient();
  recording.take();
  client.State();
  client.sss(std::int32_t{1});
  std::int16_t value = 0;
  client.read(value);
  // After QuitClient, reads and writes still reach the library, but with handle 0 in place of the
  // old one. A getState line would not show here, since take filters it.
  EXPECT_EQ(recording.take(), (Lines{"write_s32(0,1)", "read_s16(0)=0"}));
}

TEST_F(TcpRecordingTest, TextsAndArraysKeepTheirLengthRules) {
  ITcpClient client;
  tcptest::Calls calls;
  const std::string h = run(client, calls);
  // 32767 is the largest signed 16-bit value, so this is the longest text whose length sss_utf8
  // can write.
  const std::string max16(32767, 'x');
  const std::string text40k(40000, 'y');
  const std::vector<std::uint8_t> three{1, 2, 3};

  char buffer[] = "ab";
  client.begin(1);
  client.sss("héllo");  // 5 characters, 6 bytes; a text, not a boolean
  client.sss(buffer);
  client.sss(std::optional<std::string>{});  // absent
  client.sss("");                            // empty
  client.sss_utf8(max16);
  client.sss_utf8(static_cast<const char*>(nullptr));
  client.sss(text40k);
  // A byte array is sent without a length in front, so the receiver has to know the count; here
  // the first two of three bytes go out.
  client.sss(three, 2);
  client.sss(three, -1);
  client.sss(nullptr, 5);
  client.sss(std::span<const std::uint8_t>{}, 5);
  client.sss(std::string("abc"), 3);  // no body
  client.end();
  // A text is its byte length followed by its bytes: sss writes the length in 32 bits, sss_utf8 in
  // 16. Absent, null and empty texts write a length of 0 and no writeData. The array calls with
  // -1, null or an empty span leave no line at all.
  const Lines expected = {
      "beginClient(" + h + ",1)",
      "write_s32(" + h + ",6)",
      "writeData(" + h + "," + hex("héllo") + ",6)",
      "write_s32(" + h + ",2)",
      "writeData(" + h + ",6162,2)",
      "write_s32(" + h + ",0)",
      "write_s32(" + h + ",0)",
      "write_s16(" + h + ",32767)",
      "writeData(" + h + "," + hex(max16) + ",32767)",
      "write_s16(" + h + ",0)",
      "write_s32(" + h + ",40000)",
      "writeData(" + h + "," + hex(text40k) + ",40000)",
      "writeData(" + h + ",0102,2)",
      "endClient(" + h + ")",
  };
  EXPECT_EQ(recording.take(), expected);

  // Refused before the library is called: nothing would fit, or memory past the array.
  EXPECT_THROW(client.sss_utf8(std::string(32768, 'z')), std::length_error);
  EXPECT_THROW(client.sss(three, 4), std::out_of_range);
  std::vector<std::uint8_t> target(2, 0);
  EXPECT_THROW(client.read(target, 3), std::out_of_range);
  // One check covers the three refusals above: a length written before the throw would leave a
  // half-built message.
  EXPECT_EQ(recording.take(), Lines{});

  // A text of a given length: 0 still asks the library for 0 bytes; -1 asks nothing.
  std::string text = "kept";
  client.read(text, -1);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(recording.take(), Lines{});
  client.read(text, 0);
  EXPECT_EQ(text, "");
  client.read(target, 0);
  client.read(std::span<std::uint8_t>{}, 2);
  // Three reads leave two lines, both for 0 bytes, so nothing asks for 2 bytes on behalf of the
  // empty span.
  EXPECT_EQ(recording.take(), (Lines{"readData(" + h + ",0)=null", "readData(" + h + ",0)=null"}));
}

TEST_F(TcpRecordingTest, EchoedTextReadsItsLengthThenItsBytes) {
  ITcpClient client;
  tcptest::Calls calls;
  const std::string h = run(client, calls);
  std::string text;
  // The fields are read inside the command handler, while pumpUntil is running ParseCommand, so
  // the text is filled by the time the wait ends.
  calls.onMessage = [&](ITcpClient& tcp, std::int32_t) { tcp.read(text); };
  client.begin(2);
  client.sss("日本 ");
  client.end();
  ASSERT_TRUE(tcptest::pumpUntil(client, [&] { return calls.count(tcptest::Handler::Command) == 1; }));
  // The two characters take 3 bytes each and the space 1, which makes the 7 in the recorded read.
  // The space does arrive and is removed afterwards, in decoding.
  EXPECT_EQ(text, "日本");
  const Lines seen = recording.take();
  // The sending calls come first in the record; the two reads made by the handler are its last
  // lines.
  const Lines reads(seen.end() - 2, seen.end());
  EXPECT_EQ(reads, (Lines{"read_s32(" + h + ")=7", "readData(" + h + ",7)=ptr"}));
}

TEST_F(TcpRecordingTest, CallbackForAHandleNoClientRunsReturnsTrueAndInvokesNothing) {
  // The callbacks are called directly, with no client started, so the lookup by handle finds
  // nothing for 999 or 0. They must still answer 1 without touching a client.
  EXPECT_EQ(Game::ITcpBase::OnClientCommand(999, 1, 3, 5), 1);
  EXPECT_EQ(Game::ITcpBase::OnExceptEvent(0, 1, 3, 5), 1);
  EXPECT_EQ(Game::ITcpBase::findITcpClient(999), nullptr);
}

}  // namespace
