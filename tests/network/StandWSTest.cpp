// StandWS against a loopback WebSocket server: what it logs, what it writes to standard
// output, and which client a Close reaches. The diagnostic's client is process-wide, so the
// cases run in the order written (the first needs no Connect to have happened).
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WsTestServer.h"
#include "network/StandWS.h"
#include "platform/net/WebSocketClient.h"
#include "platform/thread/ThreadPool.h"
#include "support/LogRecorder.h"

namespace Game {

// The current client of the diagnostic, for the tests.
struct StandWSTestAccess {
  static std::shared_ptr<platform::WebSocketClient> client() {
    std::lock_guard lock(StandWS::shared().mutex);
    return StandWS::shared().ws;
  }
};

}  // namespace Game

namespace {

using Game::StandWS;
using platform::LogLevel;
using platform::WebSocketState;
using wstest::WsTestServer;

const std::string kHint =
    "[Zorn游戏-主包]如果打印过快，↓下面↓这个socket状态可能为Open，出现Open就多试几次，我们想看的是CloseSent状态。";
const std::string kState = "[Zorn游戏-主包]socekt当前状态：";
const std::string kClosed = "[Zorn游戏-主包]连接已断开。";

// Waits until `reached` holds; false after a minute (a hang, not slowness).
bool waitUntil(const std::function<bool()>& reached) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!reached()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

WebSocketState currentState() {
  const auto client = Game::StandWSTestAccess::client();
  return client ? client->state() : WebSocketState::None;
}

// Both tasks of the diagnostic run on the shared pool: idle means they are done.
void waitForTheDiagnostic() { platform::ThreadPool::shared().waitIdle(); }

std::string url(const WsTestServer& server) { return "ws://127.0.0.1:" + std::to_string(server.port()) + "/diag"; }

// Standard output into a pipe while it lives; lines are read as they come.
class StdoutCapture {
 public:
  StdoutCapture() {
    std::fflush(stdout);
    if (::pipe(m_pipe) != 0) throw std::runtime_error("pipe");
    m_saved = ::dup(STDOUT_FILENO);
    ::dup2(m_pipe[1], STDOUT_FILENO);
  }
  ~StdoutCapture() {
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
  }
  // The next line written; empty after a minute without one.
  std::string readLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd{m_pipe[0], POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      char c = 0;
      if (::read(m_pipe[0], &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  bool empty() {
    pollfd fd{m_pipe[0], POLLIN, 0};
    return ::poll(&fd, 1, 0) == 0;
  }

 private:
  int m_pipe[2] = {-1, -1};
  int m_saved = -1;
};

TEST(StandWSTest, CloseBeforeAnyConnectLogsNothing) {
  testsupport::LogRecorder log;
  StandWS::Close();
  waitForTheDiagnostic();
  EXPECT_TRUE(log.all().empty());
  EXPECT_EQ(Game::StandWSTestAccess::client(), nullptr);
}

TEST(StandWSTest, CloseAfterTheConnectLogsTheStatesAndClosesNormally) {
  WsTestServer server(WsTestServer::Mode::WebSocket);
  StandWS::Connect(url(server));
  ASSERT_TRUE(server.waitForHandshakes(1));
  ASSERT_TRUE(waitUntil([] { return currentState() == WebSocketState::Open; }));

  testsupport::LogRecorder log;
  StandWS::Close();
  waitForTheDiagnostic();
  const auto lines = log.lines(LogLevel::Log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], kHint);
  // The close has started when the state is read, so it is never Open; on a loaded machine the
  // peer may have finished the close by then.
  EXPECT_TRUE(lines[1] == kState + "CloseSent" || lines[1] == kState + "Closed") << lines[1];
  EXPECT_TRUE(lines[2] == kState + "CloseSent" || lines[2] == kState + "Closed") << lines[2];
  EXPECT_EQ(lines[3], kClosed);
  ASSERT_TRUE(server.waitForCloses(1));
  EXPECT_EQ(server.closeCodes(), std::vector<std::uint16_t>{1000});

  log.clear();
  StandWS::Close();  // no longer Open
  waitForTheDiagnostic();
  EXPECT_TRUE(log.all().empty());
}

TEST(StandWSTest, CloseWhileTheConnectIsUnderWayLogsNothing) {
  testsupport::LogRecorder log;
  StdoutCapture out;
  {
    WsTestServer server(WsTestServer::Mode::Silent);
    StandWS::Connect(url(server));
    ASSERT_TRUE(server.waitForAccepted(1));
    waitForTheDiagnostic();
    ASSERT_EQ(currentState(), WebSocketState::Connecting);

    StandWS::Close();
    waitForTheDiagnostic();
    EXPECT_TRUE(log.all().empty());
    EXPECT_EQ(currentState(), WebSocketState::Connecting);
  }
  // The server went without answering: the handshake's failure is written out, not logged.
  const std::string line = out.readLine();
  EXPECT_EQ(line.rfind("WebSocket handshake failed: ", 0), 0u) << line;
  EXPECT_TRUE(log.all().empty());
}

TEST(StandWSTest, ConnectFailuresGoToStandardOutputNotTheLog) {
  testsupport::LogRecorder log;
  {
    StdoutCapture out;
    StandWS::Connect("not an address");
    waitForTheDiagnostic();
    EXPECT_EQ(out.readLine(), "'not an address' is not an absolute address");
    EXPECT_TRUE(out.empty());
  }
  // A new client took the place of the one before, and never started.
  EXPECT_EQ(currentState(), WebSocketState::None);

  {
    StdoutCapture out;
    StandWS::Connect("ws://127.0.0.1:1/");
    const std::string line = out.readLine();
    EXPECT_EQ(line.rfind("WebSocket connect failed: ", 0), 0u) << line;
  }
  EXPECT_EQ(currentState(), WebSocketState::Aborted);
  EXPECT_TRUE(log.all().empty());
}

TEST(StandWSTest, SecondConnectReplacesTheClientAndCloseReachesOnlyTheNewOne) {
  WsTestServer server(WsTestServer::Mode::WebSocket);
  StandWS::Connect(url(server));
  ASSERT_TRUE(server.waitForHandshakes(1));
  StandWS::Connect(url(server));
  ASSERT_TRUE(server.waitForHandshakes(2));
  ASSERT_TRUE(waitUntil([] { return currentState() == WebSocketState::Open; }));

  testsupport::LogRecorder log;
  StandWS::Close();
  waitForTheDiagnostic();
  ASSERT_TRUE(server.waitForCloses(1));
  EXPECT_EQ(log.lines(LogLevel::Log).size(), 4u);
  // The first client was let go of but not closed: it is still connected.
  ASSERT_TRUE(waitUntil([&] { return server.openSessions() == 1; }));
  EXPECT_EQ(server.closeCodes().size(), 1u);
}

}  // namespace
