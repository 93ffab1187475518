// A game server for the tests, the benchmark and the demo: it speaks android_likeDll's framing
// on 127.0.0.1 over Boost.Asio, on one thread of its own.
//
// Per connection: the first frame must be a hello; the server takes the head bytes the
// client's frames start with from it, answers a welcome (or a refuse and a close, when the
// settings name a safe code and the hello's test bytes differ) and from then on echoes every
// message frame back as it came. Tests reach behind the protocol: raw bytes to every
// connection, closing every connection, and what the server saw.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "android_likeDll/Frame.h"

namespace gameserver {

struct Settings {
  std::optional<std::string> safeCode;          // the test bytes a hello must carry; none: any
  std::uint32_t maxBody = 64u << 20;            // larger frames end the connection
  std::function<void(const std::string&)> log;  // one line per hello and message; none: quiet
};

// A hello as the server saw it.
struct SeenHello {
  std::uint8_t head1 = 0;
  std::uint8_t head2 = 0;
  android_like::Hello hello;
  bool accepted = false;
};

class GameServer {
 public:
  explicit GameServer(Settings settings = {});
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds 127.0.0.1:`port` (0: the system picks), starts serving and returns the port.
  // Throws when the port cannot be bound.
  std::uint16_t start(std::uint16_t port = 0);
  // Closes every connection and ends the server's thread. Also done by the destructor.
  void stop();
  std::uint16_t port() const { return m_port; }

  std::vector<SeenHello> hellos() const;
  std::size_t messagesReceived() const;
  std::size_t connectionsAccepted() const;
  // Block until the count is reached; false when `timeout` passed first (a broken test, not
  // a measure of speed: tests pass generous bounds).
  bool waitForHellos(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  bool waitForMessages(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

  // Writes `bytes` to every open connection, as they are; with `thenClose`, closes each
  // connection once they are written.
  void sendRawToAll(std::vector<std::uint8_t> bytes, bool thenClose = false);
  // Closes every open connection (the clients see the server hang up).
  void closeAll();

 private:
  class Session;
  struct State;
  std::shared_ptr<State> m_state;
  std::uint16_t m_port = 0;
};

}  // namespace gameserver
