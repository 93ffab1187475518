/*
 * Opens and closes a test WebSocket connection on pool workers and reports what happens. Connect
 * and Close only post a task; the tasks meet in the Shared state, whose mutex covers the exchange
 * or copy of the client pointer and not the network calls. A Close that runs before any Connect
 * has stored a client finds none and returns.
 */
#include "network/StandWS.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include "framework/CDebug.h"
#include "platform/net/WebSocketClient.h"
#include "platform/thread/ThreadPool.h"

namespace Game {

namespace {

constexpr const char* kHint =
    "[Zorn游戏-主包]如果打印过快，↓下面↓这个socket状态可能为Open，出现Open就多试几次，我们想看的是CloseSent状态。";
constexpr const char* kStatePrefix = "[Zorn游戏-主包]socekt当前状态：";
constexpr const char* kClosed = "[Zorn游戏-主包]连接已断开。";
constexpr const char* kCloseFailed = "[Zorn游戏-主包]WS结束失败。";

// One line on the process's standard output (not the engine log).
void writeLine(const std::string& text) {
  std::printf("%s\n", text.c_str());
  // Redirected output is usually buffered in blocks; the flush makes the line appear at once.
  std::fflush(stdout);
}

}  // namespace

StandWS::Shared& StandWS::shared() {
  // Never destroyed: a client may still be running on the socket thread at process exit.
  static Shared* state = new Shared();
  return *state;
}

void StandWS::Connect(std::string urlstring) {
  // The address is moved into the task, which may run after Connect has returned.
  platform::ThreadPool::shared().post([urlstring = std::move(urlstring)] {
    try {
      WebSocket(urlstring);
    } catch (...) {
      // The diagnostic swallows what its steps let through.
    }
  });
}

void StandWS::Close() {
  platform::ThreadPool::shared().post([] { CloseSteps(); });
}

void StandWS::WebSocket(const std::string& urlstring) {
  auto client = std::make_shared<platform::WebSocketClient>();
  std::stop_token token;
  {
    std::lock_guard lock(shared().mutex);
    shared().ws = client;
    shared().ct = std::stop_token{};
    token = shared().ct;
  }
  try {
    client->connectAsync(urlstring, token, [](const std::optional<std::string>& error) {
      if (error) writeLine(*error);
    });
  } catch (const std::exception& error) {
    writeLine(error.what());
  }
}

void StandWS::CloseSteps() {
  std::shared_ptr<platform::WebSocketClient> client;
  {
    std::lock_guard lock(shared().mutex);
    // The copied shared_ptr keeps this client alive even if a Connect replaces it during the steps
    // below.
    client = shared().ws;
  }
  if (!client || client->state() != platform::WebSocketState::Open) return;
  try {
    // 1000 is the WebSocket protocol's status for a normal closure.
    client->closeAsync(1000, "");
    CDEBUG_LOG(kHint);
    CDEBUG_LOG(std::string(kStatePrefix) + std::string(platform::toString(client->state())));
    // This pause holds a pool worker, not the caller of Close.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CDEBUG_LOG(std::string(kStatePrefix) + std::string(platform::toString(client->state())));
    CDEBUG_LOG(kClosed);
  } catch (...) {
    CDEBUG_LOG(kCloseFailed);
  }
}

}  // namespace Game
