// A WebSocket server on 127.0.0.1 for the diagnostic's tests, over Boost.Beast on a thread of
// its own. In WebSocket mode it answers the opening handshake and reads until the client
// closes (Beast answers the close); in Silent mode it accepts connections and never answers,
// so a client stays Connecting.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wstest {

class WsTestServer {
 public:
  enum class Mode { WebSocket, Silent };

  explicit WsTestServer(Mode mode);
  ~WsTestServer();
  WsTestServer(const WsTestServer&) = delete;
  WsTestServer& operator=(const WsTestServer&) = delete;

  std::uint16_t port() const { return m_port; }

  // Each waits until the count is reached; false after a minute (a hang, not slowness).
  bool waitForAccepted(std::size_t count) const;    // connections accepted
  bool waitForHandshakes(std::size_t count) const;  // opening handshakes answered
  bool waitForCloses(std::size_t count) const;      // closing handshakes received

  std::vector<std::uint16_t> closeCodes() const;
  // Sessions open now: handshaken and neither closed nor dropped.
  std::size_t openSessions() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
  std::uint16_t m_port = 0;
};

}  // namespace wstest
