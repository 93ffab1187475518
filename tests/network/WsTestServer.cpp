// With the platform's WebSocket client, one of the two translation units that hold Beast.
#include "WsTestServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace wstest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Handlers hold the state by plain pointer: it outlives the thread, and the io_context's
// leftover handlers go with it.
struct WsTestServer::State {
  explicit State(Mode m) : mode(m) {}

  Mode mode;
  // Declared before the acceptor and the silent sockets, so it is destroyed after them; both are
  // bound to it.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread thread;
  // Destroying a socket closes its connection, which would end the client's wait for an answer.
  std::vector<tcp::socket> silent;  // held open, never answered

  // Guards the counters and closes below, which the server thread changes and the test thread
  // reads. It is mutable because the const queries lock it too.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::size_t accepted = 0;
  std::size_t handshakes = 0;
  std::size_t open = 0;
  std::vector<std::uint16_t> closes;

  template <class F>
  void update(F change) {
    {
      std::lock_guard lock(mutex);
      change();
    }
    // Notified after the lock is released, so a woken waiter does not block on it at once.
    changed.notify_all();
  }

  // The predicate runs with the mutex held and must not lock it again. The result is the
  // predicate's value at the end, so a count reached earlier returns at once.
  bool waitFor(const std::function<bool()>& reached) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), reached);
  }

  void acceptNext() {
    acceptor.async_accept([self = this](beast::error_code error, tcp::socket socket) {
      // An accept error ends the chain, as the next accept is started only at the end of this
      // handler.
      if (error) return;
      self->update([&] { ++self->accepted; });
      if (self->mode == Mode::Silent) {
        self->silent.push_back(std::move(socket));
      } else {
        serve(self, std::move(socket));
      }
      self->acceptNext();
    });
  }

  static void serve(State* state, tcp::socket socket) {
    // Each pending handler holds a copy of this pointer, so the stream lives until no read is
    // outstanding.
    auto ws = std::make_shared<websocket::stream<tcp::socket>>(std::move(socket));
    ws->async_accept([state, ws](beast::error_code error) {
      if (error) return;
      state->update([&] {
        ++state->handshakes;
        ++state->open;
      });
      readNext(state, ws, std::make_shared<beast::flat_buffer>());
    });
  }

  static void readNext(State* state, const std::shared_ptr<websocket::stream<tcp::socket>>& ws,
                       const std::shared_ptr<beast::flat_buffer>& buffer) {
    ws->async_read(*buffer, [state, ws, buffer](beast::error_code error, std::size_t bytes) {
      if (!error) {
        // Discards the message just read; otherwise the buffer would grow with each one.
        buffer->consume(bytes);
        return readNext(state, ws, buffer);
      }
      state->update([&] {
        --state->open;
        // A dropped connection also lowers the open count, but only a closing handshake adds a
        // code.
        if (error == websocket::error::closed) state->closes.push_back(ws->reason().code);
      });
    });
  }
};

WsTestServer::WsTestServer(Mode mode) : m_state(std::make_unique<State>(mode)) {
  // Port 0 lets the system pick a free port, which is read back after bind.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  m_state->acceptor.open(endpoint.protocol());
  m_state->acceptor.bind(endpoint);
  m_state->acceptor.listen();
  m_port = m_state->acceptor.local_endpoint().port();
  // Must come before the thread starts: run() returns at once when the io_context has no work.
  m_state->acceptNext();
  m_state->thread = std::thread([state = m_state.get()] { state->io.run(); });
}

WsTestServer::~WsTestServer() {
  m_state->io.stop();
  // The thread uses the state by plain pointer, so it has to end before the state is destroyed.
  m_state->thread.join();
}

bool WsTestServer::waitForAccepted(std::size_t count) const {
  return m_state->waitFor([&] { return m_state->accepted >= count; });
}

bool WsTestServer::waitForHandshakes(std::size_t count) const {
  return m_state->waitFor([&] { return m_state->handshakes >= count; });
}

bool WsTestServer::waitForCloses(std::size_t count) const {
  return m_state->waitFor([&] { return m_state->closes.size() >= count; });
}

std::vector<std::uint16_t> WsTestServer::closeCodes() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->closes;
}

std::size_t WsTestServer::openSessions() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->open;
}

}  // namespace wstest
