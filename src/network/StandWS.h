// StandWS: a diagnostic of WebSocket connections for testers. Connect opens a client
// connection to an address and sends nothing; Close starts the closing handshake of that
// connection and logs the client's state at once and again 100 ms later, to show it move
// from Open to CloseSent. Both run on worker threads of the platform's pool and return at
// once; nothing in the launcher calls them.
#pragma once

#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

namespace platform {
class WebSocketClient;
}

namespace Game {

class StandWS {
 public:
  // Replaces the current client with a new one connecting to `urlstring`. Failures (an
  // address that does not parse, a refused connection or handshake) go to standard output,
  // one line each, not to the log.
  static void Connect(std::string urlstring);
  // Closes the current client (status 1000, empty description) when it is Open and logs its
  // states; does nothing otherwise.
  static void Close();

 private:
  friend struct StandWSTestAccess;

  // The connect steps, on a worker.
  static void WebSocket(const std::string& urlstring);
  static void CloseSteps();

  // ws: the current client (a replaced one is neither closed nor released here: it lives
  // while its operations run); ct: the connect's token, one that is never cancelled. Both
  // shared between the workers, so guarded.
  struct Shared {
    std::mutex mutex;
    std::shared_ptr<platform::WebSocketClient> ws;
    std::stop_token ct;
  };
  static Shared& shared();
};

}  // namespace Game
