// What the TCP client tests share: a configuration the test game server accepts, a record of
// every handler call, and a pump that runs ParseCommand until something happened.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "network/ConfigXML.h"
#include "network/ITcpClient.h"

namespace tcptest {

inline constexpr std::uint8_t kHead1 = 0x5A;
inline constexpr std::uint8_t kHead2 = 0xA5;
inline constexpr const char* kSafeCode = "vexil-safe";

// Head 5A A5, version 3, code 7, 1 MiB per outgoing message, reconnects after 1 s.
inline std::shared_ptr<Game::ConfigXML> makeConfig() {
  auto config = std::make_shared<Game::ConfigXML>(std::uint8_t{7}, std::vector<std::uint8_t>{kHead1, kHead2}, 3, 0,
                                                  0, 1 << 20, 4 << 20, std::string(kSafeCode), 1.0f);
  config->ClientCode = 42;
  return config;
}

inline gameserver::Settings serverSettings() {
  gameserver::Settings settings;
  settings.safeCode = kSafeCode;
  return settings;
}

enum class Handler { Connect, Secure, Disconnect, Except, Command };

struct Call {
  Handler handler;
  std::int32_t socketid;
  std::int32_t state;
  std::int32_t cmd;
};

// Records every handler call of a client; onCommand first runs `onMessage` (the reads).
struct Calls {
  std::vector<Call> calls;
  std::function<void(Game::ITcpClient&, std::int32_t cmd)> onMessage;

  void attach(Game::ITcpClient& client) {
    const auto record = [this](Handler handler) {
      return [this, handler](Game::ITcpClient&, std::int32_t socketid, std::int32_t state, std::int32_t cmd) {
        calls.push_back({handler, socketid, state, cmd});
      };
    };
    client.onConnectEvent = record(Handler::Connect);
    client.onSecurityConnectEvent = record(Handler::Secure);
    client.onDisConnectEvent = record(Handler::Disconnect);
    client.onExceptEvent = record(Handler::Except);
    client.onCommand = [this](Game::ITcpClient& tcp, std::int32_t socketid, std::int32_t state, std::int32_t cmd) {
      calls.push_back({Handler::Command, socketid, state, cmd});
      if (onMessage) onMessage(tcp, cmd);
    };
  }

  std::size_t count(Handler handler) const {
    std::size_t n = 0;
    for (const auto& call : calls) n += call.handler == handler ? 1 : 0;
    return n;
  }
  const Call* last(Handler handler) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->handler == handler) return &*it;
    }
    return nullptr;
  }
  std::vector<std::int32_t> cmds(Handler handler) const {
    std::vector<std::int32_t> out;
    for (const auto& call : calls) {
      if (call.handler == handler) out.push_back(call.cmd);
    }
    return out;
  }
};

// Runs ParseCommand on the clients until `done` holds; false when a minute went by first
// (a hang, not slowness: the bound is only there so a broken test ends).
inline bool pumpUntil(const std::vector<Game::ITcpClient*>& clients, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    for (auto* client : clients) client->ParseCommand();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline bool pumpUntil(Game::ITcpClient& client, const std::function<bool()>& done) {
  return pumpUntil(std::vector<Game::ITcpClient*>{&client}, done);
}

// A frame as the server would write it.
inline std::vector<std::uint8_t> frame(android_like::FrameKind kind, std::uint16_t command,
                                       const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> out;
  android_like::appendFrameHeader(out, kHead1, kHead2, kind, command, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace tcptest
