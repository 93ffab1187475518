// The one translation unit of the platform that holds Boost.Beast (slow to compile).
#include "platform/net/WebSocketClient.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <stdexcept>
#include <thread>
#include <utility>

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

std::string_view toString(WebSocketState state) {
  switch (state) {
    case WebSocketState::None: return "None";
    case WebSocketState::Connecting: return "Connecting";
    case WebSocketState::Open: return "Open";
    case WebSocketState::CloseSent: return "CloseSent";
    case WebSocketState::CloseReceived: return "CloseReceived";
    case WebSocketState::Closed: return "Closed";
    case WebSocketState::Aborted: return "Aborted";
  }
  return "None";
}

namespace {

// The platform's socket thread: one io_context for every WebSocket client, stopped and joined
// at process exit.
class SocketThread {
 public:
  // The first call builds the context and starts its thread; later calls return the same one.
  static asio::io_context& io() {
    static SocketThread shared;
    return shared.m_io;
  }

  ~SocketThread() {
    // stop() makes run() return even with operations pending, and the join keeps the context alive
    // until the thread has left it.
    m_work.reset();
    m_io.stop();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  // The guard keeps run() from returning while no client has work.
  SocketThread() : m_work(asio::make_work_guard(m_io)), m_thread([this] { m_io.run(); }) {}

  // The order of these members matters: guard and thread both use the context, and the thread
  // starts as soon as it is constructed, so it comes last.
  asio::io_context m_io;
  asio::executor_work_guard<asio::io_context::executor_type> m_work;
  std::thread m_thread;
};

// The parts of a checked address: the host without brackets, the port as 1 to 5 digits, the target
// starting with '/'. After the scheme, "box:9001?x=1#top" gives "box", "9001" and "/?x=1".
struct Address {
  std::string host;
  std::string port;
  std::string target;
};

// An absolute address: scheme "://" host [":" port] [path...]. Only ws addresses connect.
Address parseAddress(const std::string& url) {
  // Builds the exception without throwing it, so the `throw` stays visible at each check.
  const auto fail = [&url](const std::string& why) { return std::invalid_argument("'" + url + "' " + why); };
  const std::size_t colon = url.find("://");
  // The test for colon == 0 comes before url[0] is read; past it the scheme has at least one
  // character.
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
    throw fail("is not an absolute address");
  }
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') throw fail("is not an absolute address");
  }
  std::string scheme = url.substr(0, colon);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "ws") throw fail("is not a ws:// address (the WebSocket client connects to ws:// only)");

  const std::size_t start = colon + 3;
  const std::size_t end = url.find_first_of("/?#", start);
  const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  Address address;
  address.target = end == std::string::npos ? "/" : url.substr(end);
  // An address may go from host straight to query: "?x=1" becomes "/?x=1". front() is valid
  // because the target holds at least the character found.
  if (address.target.front() != '/') address.target.insert(0, "/");
  // The fragment is for the client alone and is not sent to the server.
  if (const auto hash = address.target.find('#'); hash != std::string::npos) address.target.resize(hash);

  // Drops user information, up to and including the first '@'.
  std::string hostPort = authority.substr(authority.find('@') == std::string::npos ? 0 : authority.find('@') + 1);
  // An IPv6 host contains colons itself, so its port is looked for after the closing bracket; the
  // last-colon rule below would cut the host apart.
  if (!hostPort.empty() && hostPort.front() == '[') {
    const std::size_t close = hostPort.find(']');
    if (close == std::string::npos) throw fail("has an unclosed IPv6 host");
    address.host = hostPort.substr(1, close - 1);
    if (close + 1 < hostPort.size()) {
      if (hostPort[close + 1] != ':') throw fail("is not an absolute address");
      address.port = hostPort.substr(close + 2);
    }
  } else {
    const std::size_t portColon = hostPort.rfind(':');
    // Without a colon, rfind gives npos and substr takes the whole text as host.
    address.host = hostPort.substr(0, portColon);
    if (portColon != std::string::npos) address.port = hostPort.substr(portColon + 1);
  }
  if (address.host.empty()) throw fail("names no host");
  // Also covers a colon with nothing behind it: "box:" connects to port 80.
  if (address.port.empty()) address.port = "80";
  for (const char c : address.port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) throw fail("has a port that is no number");
  }
  // The length is checked first so that stoi sees at most 99999 and cannot overflow. 65535 passes,
  // 65536 does not.
  if (address.port.size() > 5 || std::stoi(address.port) > 65535) throw fail("has a port beyond 65535");
  return address;
}

std::string messageOf(const std::string& what, const beast::error_code& error) {
  return "WebSocket " + what + " failed: " + error.message();
}

}  // namespace

// The connection behind a client. Resolver and stream are built on the strand, so their handlers
// run one at a time, and the client's calls are posted to it as well; `state` is atomic because
// callers read and change it from their own threads. Handlers of running operations hold a shared
// pointer, which keeps this object alive until the last of them has run.
struct WebSocketClient::Impl : std::enable_shared_from_this<Impl> {
  Impl() : strand(asio::make_strand(SocketThread::io())), resolver(strand), ws(strand) {}

  // Declared before the resolver and the stream, which are constructed from it.
  asio::strand<asio::io_context::executor_type> strand;
  tcp::resolver resolver;
  websocket::stream<beast::tcp_stream> ws;
  beast::flat_buffer buffer;
  std::atomic<WebSocketState> state{WebSocketState::None};
  std::optional<std::stop_callback<std::function<void()>>> onStop;

  void fail(const std::string& what, const beast::error_code& error, const Completion& done) {
    // Stored before `done` runs, so a callback that asks for the state sees Aborted.
    state.store(WebSocketState::Aborted);
    if (done) done(messageOf(what, error));
  }

  void connect(Address address, Completion done) {
    resolver.async_resolve(
        address.host, address.port,
        [self = shared_from_this(), address, done](const beast::error_code& error,
                                                   tcp::resolver::results_type found) {
          if (error) return self->fail("connect", error, done);
          // The 30 seconds cover the TCP connect over all the endpoints found, not the name lookup
          // before it.
          beast::get_lowest_layer(self->ws).expires_after(std::chrono::seconds(30));
          beast::get_lowest_layer(self->ws).async_connect(
              found, [self, address, done](const beast::error_code& connectError, const tcp::endpoint&) {
                if (connectError) return self->fail("connect", connectError, done);
                // From here on the WebSocket stream applies its own time-outs; a deadline left on
                // the TCP layer would cut an open connection.
                beast::get_lowest_layer(self->ws).expires_never();
                self->handshake(address, done);
              });
        });
  }

  void handshake(const Address& address, Completion done) {
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    // The callback is stored inside `ws`, a member of this object, so a shared pointer in it would
    // keep the object alive for good.
    std::weak_ptr<Impl> weak = weak_from_this();
    ws.control_callback([weak](websocket::frame_type kind, beast::string_view) {
      auto self = weak.lock();
      if (!self || kind != websocket::frame_type::close) return;
      auto open = WebSocketState::Open;
      // Moves only from Open: when the peer's close frame answers ours, the state stays CloseSent
      // until close() settles it.
      self->state.compare_exchange_strong(open, WebSocketState::CloseReceived);
    });
    ws.async_handshake(address.host + ":" + address.port, address.target,
                       [self = shared_from_this(), done](const beast::error_code& error) {
                         if (error) return self->fail("handshake", error, done);
                         auto connecting = WebSocketState::Connecting;
                         self->state.compare_exchange_strong(connecting, WebSocketState::Open);
                         // `done` runs before the first read starts, so a slow callback delays the
                         // answers to pings and to a close.
                         if (done) done(std::nullopt);
                         self->readNext();
                       });
  }

  // An open client reads until the connection ends; the messages themselves are dropped.
  void readNext() {
    // This is no deep recursion: the handler runs from the io_context after async_read has
    // returned. The pending read also holds the pointer that keeps an open client alive.
    ws.async_read(buffer, [self = shared_from_this()](const beast::error_code& error, std::size_t bytes) {
      if (!error) {
        // Drops the message; without this the buffer would grow with each one.
        self->buffer.consume(bytes);
        return self->readNext();
      }
      // A close of ours finishes the state itself (the read ends with it); otherwise the read's
      // end is the connection's.
      const auto ended = error == websocket::error::closed ? WebSocketState::Closed : WebSocketState::Aborted;
      for (auto now : {WebSocketState::Open, WebSocketState::CloseReceived}) {
        // A failed exchange overwrites `now`, which is harmless as it is the loop's own copy. In
        // CloseSent neither exchange matches.
        if (self->state.compare_exchange_strong(now, ended)) return;
      }
    });
  }

  void close(std::uint16_t status, std::string description, Completion done) {
    // May run while a read is pending: the stream allows one read and one write side by side, and
    // that read is what ends in readNext().
    ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(status), description),
                   [self = shared_from_this(), done](const beast::error_code& error) {
                     self->state.store(error ? WebSocketState::Aborted : WebSocketState::Closed);
                     if (!done) return;
                     if (error) return done(messageOf("close", error));
                     done(std::nullopt);
                   });
  }

  void abort() {
    beast::error_code ignored;
    // Closing the socket makes its pending operations complete with an error, so the usual
    // handlers report the failure. The resolver is cancelled too, as during the lookup the socket
    // has nothing to interrupt.
    beast::get_lowest_layer(ws).socket().close(ignored);
    resolver.cancel();
  }
};

WebSocketClient::WebSocketClient() : m_impl(std::make_shared<Impl>()) {}

WebSocketClient::~WebSocketClient() = default;

WebSocketState WebSocketClient::state() const { return m_impl->state.load(); }

void WebSocketClient::connectAsync(const std::string& url, std::stop_token cancel, Completion done) {
  // Parsed before the state is touched: a bad address throws and the client can still be
  // connected.
  Address address = parseAddress(url);
  auto expected = WebSocketState::None;
  // One exchange decides between simultaneous callers. No path returns the state to None, so a
  // client connects at most once.
  if (!m_impl->state.compare_exchange_strong(expected, WebSocketState::Connecting)) {
    throw std::logic_error("WebSocket connect: the client was connected before");
  }
  if (cancel.stop_possible()) {
    // The stop callback is stored in the Impl it points to, hence weak. It runs on the thread that
    // requests the stop, so the abort is posted to the strand.
    std::weak_ptr<Impl> weak = m_impl;
    m_impl->onStop.emplace(cancel, std::function<void()>([weak] {
                             if (auto impl = weak.lock()) asio::post(impl->strand, [impl] { impl->abort(); });
                           }));
  }
  asio::post(m_impl->strand, [impl = m_impl, address = std::move(address), done = std::move(done)]() mutable {
    impl->connect(std::move(address), std::move(done));
  });
}

void WebSocketClient::closeAsync(std::uint16_t status, std::string description, Completion done) {
  auto open = WebSocketState::Open;
  // On failure the exchange writes the actual state into `open`, which the message then names:
  // "the client is Connecting, not Open". A second close, or one after the peer's, ends here too.
  if (!m_impl->state.compare_exchange_strong(open, WebSocketState::CloseSent)) {
    throw std::logic_error(std::string("WebSocket close: the client is ") + std::string(toString(open)) +
                           ", not Open");
  }
  asio::post(m_impl->strand,
             [impl = m_impl, status, description = std::move(description), done = std::move(done)]() mutable {
               impl->close(status, std::move(description), std::move(done));
             });
}

}  // namespace platform
