// WebSocketClient: the platform's WebSocket client for ws:// addresses. Every client runs on
// one socket thread of the platform's; operations start on the calling thread and complete
// there.
//
// States: None (made), Connecting, Open, CloseSent (from the moment closeAsync is called),
// CloseReceived (the peer's close came first), Closed, Aborted (a failure ended it).
// A client keeps itself alive while its operations run, even when its owner lets go of it;
// an open client keeps reading (it answers pings and sees the peer's close) until the
// connection ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace platform {

enum class WebSocketState { None, Connecting, Open, CloseSent, CloseReceived, Closed, Aborted };

// "None", "Connecting", "Open", ...
std::string_view toString(WebSocketState state);

class WebSocketClient {
 public:
  // The outcome of an operation: none on success, else the failure's message.
  using Completion = std::function<void(const std::optional<std::string>& error)>;

  WebSocketClient();
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  WebSocketState state() const;

  // Starts the connect and the opening handshake. Throws std::invalid_argument, leaving the
  // state None, when `url` is no absolute address or not a ws:// one. `done` runs on the
  // socket thread. A stop request on `cancel` aborts the connect.
  void connectAsync(const std::string& url, std::stop_token cancel, Completion done);
  // Starts the closing handshake with `status` and `description`; the state is CloseSent
  // when this returns. Throws std::logic_error when the client is not Open.
  void closeAsync(std::uint16_t status, std::string description, Completion done = {});

 private:
  struct Impl;
  std::shared_ptr<Impl> m_impl;
};

}  // namespace platform
