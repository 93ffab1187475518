/*
 * Runs a loopback TCP server on one network thread that answers each client's hello and echoes its
 * message frames. Accepting, reading and writing are chains of asynchronous calls, each handler
 * starting the next, and handlers hold shared pointers that keep the state and the sessions alive.
 * Calls from other threads that touch sockets are posted to the network thread, so session fields
 * need no lock. Counters, seen hellos and the session list are shared under one mutex, and a
 * condition variable wakes the waiting callers.
 */
#include "GameServer.h"

#include <algorithm>
#include <boost/asio.hpp>
#include <cstring>
#include <list>
#include <thread>
#include <utility>

namespace gameserver {

namespace asio = boost::asio;
using android_like::FrameKind;
using android_like::FrameStatus;
using asio::ip::tcp;

namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
}

struct GameServer::State {
  explicit State(Settings s) : settings(std::move(s)) {}

  Settings settings;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread thread;

  // Guards hellos, messages, accepted and sessions. Mutable, like the condition variable, because
  // const getters and waits lock it.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<SeenHello> hellos;
  std::size_t messages = 0;
  std::size_t accepted = 0;
  // Weak, so the list doesn't keep a finished session alive; its pending handlers own it.
  std::list<std::weak_ptr<Session>> sessions;

  // Called on the network thread, so the callback must not call stop(), which would join its own
  // thread.
  void log(const std::string& line) const {
    if (settings.log) settings.log(line);
  }

  static void acceptNext(const std::shared_ptr<State>& state);
};

// One connection: reads whole frames, answers the hello, echoes messages. Writes are
// gathered while one is under way, so a fast client's echoes go out in large writes.
class GameServer::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<State> state)
      : m_socket(std::move(socket)), m_state(std::move(state)), m_rx(kReadChunk) {
    m_limits.maxBody = m_state->settings.maxBody;
    boost::system::error_code ignored;
    m_socket.set_option(tcp::no_delay(true), ignored);
  }

  void start() { readSome(); }

  // Runs on the network thread only, with the state's mutex held by the caller, so nothing below
  // it may lock that mutex.
  void sendRaw(const std::vector<std::uint8_t>& bytes, bool thenClose) {
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    if (thenClose) m_closeAfterWrite = true;
    flush();
  }

  void close() {
    boost::system::error_code ignored;
    m_socket.shutdown(tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
  }

 private:
  void readSome() {
    // Keeps at least 16384 bytes free for the next read. With 65536 bytes, m_begin 58000 and m_end
    // 60000, only 5536 are free, so the 2000 unread bytes move to the front. If m_begin is 0,
    // moving gains nothing and the buffer doubles to 131072.
    if (m_rx.size() - m_end < kReadChunk / 4) {
      std::memmove(m_rx.data(), m_rx.data() + m_begin, m_end - m_begin);
      m_end -= m_begin;
      m_begin = 0;
      if (m_rx.size() - m_end < kReadChunk / 4) m_rx.resize(m_rx.size() * 2);
    }
    m_socket.async_read_some(asio::buffer(m_rx.data() + m_end, m_rx.size() - m_end),
                             [self = shared_from_this()](boost::system::error_code error, std::size_t got) {
                               // No new read is started on error; the session goes away once no
                               // other handler holds it.
                               if (error) return;
                               self->m_end += got;
                               if (self->process()) self->readSome();
                             });
  }

  // False when the connection ends.
  bool process() {
    for (;;) {
      // The client's first two bytes set the head values that readFrame gets for the whole
      // connection. Once the hello is seen they stay fixed.
      if (!m_helloSeen && m_end - m_begin >= 2) {
        m_limits.head1 = m_rx[m_begin];
        m_limits.head2 = m_rx[m_begin + 1];
      }
      const auto frame = android_like::readFrame(m_rx.data() + m_begin, m_end - m_begin, m_limits);
      if (frame.status == FrameStatus::NeedMore) break;
      if (frame.status != FrameStatus::Complete) {
        m_state->log("frame out of step or too large: closing");
        close();
        return false;
      }
      // Taken before m_begin moves on, because the echo copies the frame from its first byte,
      // header included.
      const std::uint8_t* frameStart = m_rx.data() + m_begin;
      m_begin += frame.consumed;
      if (!m_helloSeen) {
        if (!answerHello(frame)) return false;
        continue;
      }
      // Other kinds, a second hello among them, are consumed without an answer.
      if (frame.header.kind != static_cast<std::uint8_t>(FrameKind::Message)) continue;
      m_pending.insert(m_pending.end(), frameStart, frameStart + frame.consumed);
      {
        std::lock_guard lock(m_state->mutex);
        // Counted when the echo is queued, so waitForMessages() can return before the client has
        // received it.
        ++m_state->messages;
      }
      m_state->changed.notify_all();
      if (m_state->settings.log) {
        m_state->log("message " + std::to_string(frame.header.command) + " of " +
                     std::to_string(frame.header.length) + " bytes: echoed");
      }
    }
    // Everything is consumed, so the next read starts at the front without moving bytes.
    if (m_begin == m_end) m_begin = m_end = 0;
    flush();
    return true;
  }

  // Records the hello, accepted or not, and queues the answer. A first frame that isn't a
  // decodable hello is recorded with a default hello and refused. Without a configured safeCode
  // every decodable hello passes; otherwise its test bytes must match exactly.
  bool answerHello(const android_like::FrameRead& frame) {
    SeenHello seen;
    seen.head1 = frame.header.head1;
    seen.head2 = frame.header.head2;
    const auto hello = frame.header.kind == static_cast<std::uint8_t>(FrameKind::Hello)
                           ? android_like::decodeHello(frame.body, frame.header.length)
                           : std::nullopt;
    if (hello) seen.hello = *hello;
    const auto& expected = m_state->settings.safeCode;
    seen.accepted =
        hello.has_value() && (!expected || std::string(hello->test.begin(), hello->test.end()) == *expected);
    m_helloSeen = true;
    {
      std::lock_guard lock(m_state->mutex);
      m_state->hellos.push_back(seen);
    }
    m_state->changed.notify_all();
    m_state->log(std::string(seen.accepted ? "accepted" : "refused") + " client " +
                 std::to_string(seen.hello.clientId) + " (version " + std::to_string(seen.hello.version) + ")");
    android_like::appendFrameHeader(m_pending, seen.head1, seen.head2,
                                    seen.accepted ? FrameKind::Welcome : FrameKind::Refuse, 0, 0);
    if (seen.accepted) return true;
    // The refusal has to be written before the socket closes, so closing is left to the write
    // handler. Returning false stops further reads.
    m_closeAfterWrite = true;
    flush();
    return false;
  }

  // Allows one write at a time, since overlapping async_write calls could mix their bytes. Bytes
  // queued meanwhile gather in m_pending: three echoes added during a write go out together in the
  // next one.
  void flush() {
    if (m_writing || m_pending.empty()) return;
    m_writing = true;
    // asio doesn't copy the buffer, so m_sending must stay untouched until the handler runs; new
    // bytes go to m_pending.
    m_sending.swap(m_pending);
    m_pending.clear();
    asio::async_write(m_socket, asio::buffer(m_sending),
                      [self = shared_from_this()](boost::system::error_code error, std::size_t) {
                        self->m_writing = false;
                        self->m_sending.clear();
                        if (error) return;
                        if (self->m_closeAfterWrite && self->m_pending.empty()) return self->close();
                        self->flush();
                      });
  }

  tcp::socket m_socket;
  std::shared_ptr<State> m_state;
  std::vector<std::uint8_t> m_rx;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  android_like::FrameLimits m_limits;
  bool m_helloSeen = false;
  std::vector<std::uint8_t> m_pending;
  std::vector<std::uint8_t> m_sending;
  bool m_writing = false;
  bool m_closeAfterWrite = false;
};

GameServer::GameServer(Settings settings) : m_state(std::make_shared<State>(std::move(settings))) {}

GameServer::~GameServer() { stop(); }

std::uint16_t GameServer::start(std::uint16_t port) {
  auto& acceptor = m_state->acceptor;
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
  acceptor.open(endpoint.protocol());
  acceptor.set_option(tcp::acceptor::reuse_address(true));
  acceptor.bind(endpoint);
  acceptor.listen();
  // Read back from the socket because port 0 lets the system choose.
  m_port = acceptor.local_endpoint().port();
  // Must come before the thread starts: io.run() returns at once when it has no work.
  State::acceptNext(m_state);
  m_state->thread = std::thread([state = m_state] { state->io.run(); });
  return m_port;
}

// The pending handler owns the state, whose io_context in turn holds the handler. Closing the
// acceptor in stop() ends the chain and breaks this cycle.
void GameServer::State::acceptNext(const std::shared_ptr<State>& state) {
  state->acceptor.async_accept([state](boost::system::error_code error, tcp::socket socket) {
    if (error) return;
    auto session = std::make_shared<Session>(std::move(socket), state);
    {
      std::lock_guard lock(state->mutex);
      ++state->accepted;
      // Drops entries of ended sessions at each accept, so the list doesn't grow with every past
      // connection.
      state->sessions.remove_if([](const std::weak_ptr<Session>& s) { return s.expired(); });
      state->sessions.push_back(session);
    }
    state->changed.notify_all();
    session->start();
    acceptNext(state);
  });
}

void GameServer::stop() {
  // Makes a second call, or one without a successful start(), do nothing.
  if (!m_state->thread.joinable()) return;
  asio::post(m_state->io, [state = m_state] {
    boost::system::error_code ignored;
    state->acceptor.close(ignored);
    std::list<std::weak_ptr<Session>> sessions;
    {
      std::lock_guard lock(state->mutex);
      // Swapped out so that the sessions are closed without holding the mutex.
      sessions.swap(state->sessions);
    }
    for (auto& weak : sessions) {
      if (auto session = weak.lock()) session->close();
    }
  });
  // run() returns once the closed sockets have completed their handlers and no work is left.
  m_state->thread.join();
}

std::vector<SeenHello> GameServer::hellos() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->hellos;
}

std::size_t GameServer::messagesReceived() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->messages;
}

std::size_t GameServer::connectionsAccepted() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->accepted;
}

// Counts from the server's creation, not from this call: with two hellos already seen, waiting for
// 2 returns true at once. False means the timeout passed first.
bool GameServer::waitForHellos(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_state->mutex);
  return m_state->changed.wait_for(lock, timeout, [&] { return m_state->hellos.size() >= count; });
}

bool GameServer::waitForMessages(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_state->mutex);
  return m_state->changed.wait_for(lock, timeout, [&] { return m_state->messages >= count; });
}

// Returns before anything is sent. The bytes go out as given, without a frame header, behind
// echoes already queued.
void GameServer::sendRawToAll(std::vector<std::uint8_t> bytes, bool thenClose) {
  asio::post(m_state->io, [state = m_state, bytes = std::move(bytes), thenClose] {
    std::lock_guard lock(state->mutex);
    for (auto& weak : state->sessions) {
      if (auto session = weak.lock()) session->sendRaw(bytes, thenClose);
    }
  });
}

void GameServer::closeAll() {
  asio::post(m_state->io, [state = m_state] {
    std::lock_guard lock(state->mutex);
    for (auto& weak : state->sessions) {
      if (auto session = weak.lock()) session->close();
    }
  });
}

}  // namespace gameserver
