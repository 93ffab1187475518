#include "Client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "Wire.h"

namespace android_like {

namespace {

constexpr std::size_t kReceiveChunk = 64 * 1024;
// Sent bytes are cut from the front of the outgoing buffer once this many have gone.
constexpr std::size_t kOutCompactAt = 256 * 1024;

std::size_t orDefault(std::int32_t value, std::int32_t fallback) {
  return static_cast<std::size_t>(value > 0 ? value : fallback);
}

std::uint32_t incomingBound(std::int32_t packageSizeKiB) {
  const std::uint64_t kib =
      static_cast<std::uint64_t>(packageSizeKiB > 0 ? packageSizeKiB : kDefaultPackageSizeKiB);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(kib * 1024, std::numeric_limits<std::int32_t>::max()));
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

Client::Client() : m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Client::~Client() {
  close();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void Client::open(TcpClientHandle handle, const ClientConfig& config) {
  m_handle = handle;
  m_config = config;
  m_limits = FrameLimits{config.head1, config.head2, incomingBound(config.packageSize)};
  m_sendOne = orDefault(config.sendOne, kDefaultSendOne);
  m_sendMax = orDefault(config.sendMax, kDefaultSendMax);
  m_packageCount = orDefault(config.packageCount, kDefaultPackageCount);
  for (auto& callback : m_callbacks) callback.store(nullptr);
  m_state.store(kStateFree);
  m_socketId.store(0);
  m_commandCount.store(0);
  m_loopCount.store(0);
  m_phase = Phase::Idle;
  m_reconnectAt.reset();
  m_rxBegin = m_rxEnd = 0;
  m_rxHeld = false;
  m_reader = {};
  m_delivering = false;
  m_inUse.store(true, std::memory_order_release);
}

void Client::close() {
  {
    std::lock_guard lock(m_controlMutex);
    m_requests.stop = true;
  }
  wake();
  if (m_thread.joinable()) m_thread.join();
  m_generation.fetch_add(1);
  for (auto& callback : m_callbacks) callback.store(nullptr);
  {
    std::lock_guard lock(m_controlMutex);
    m_requests = {};
    m_autoReconnect = false;
    m_running = false;
    m_host.clear();
  }
  {
    std::lock_guard lock(m_buildMutex);
    m_message.clear();
    m_building = false;
    m_strayReported = false;
  }
  {
    std::lock_guard lock(m_inMutex);
    m_inbox.clear();
    m_inboxFilled.store(false);
    m_paused = false;
  }
  m_reader = {};
  m_delivering = false;
  m_state.store(kStateFree);
  m_inUse.store(false, std::memory_order_release);
}

// ---- requests from callers ----

void Client::run(std::int32_t id, std::string host, std::int32_t port) {
  {
    std::lock_guard lock(m_controlMutex);
    m_clientId = id;
    m_host = std::move(host);
    m_port = port;
    m_requests.connectNow = true;
    if (!m_running) {
      m_running = true;
      m_thread = std::thread(&Client::networkLoop, this);
    }
  }
  markConnecting();
  wake();
}

void Client::markConnecting() {
  // From the request on, messages written wait for the connection instead of being refused.
  std::lock_guard lock(m_outMutex);
  std::int32_t free = kStateFree;
  m_state.compare_exchange_strong(free, kStateConnectTry);
}

void Client::connectOnce() {
  {
    std::lock_guard lock(m_controlMutex);
    if (!m_running) return;
    m_requests.connectNow = true;
  }
  markConnecting();
  wake();
}

bool Client::autoConnect() {
  {
    std::lock_guard lock(m_controlMutex);
    if (!m_running) return false;
    m_autoReconnect = true;
    m_requests.connectNow = true;
  }
  markConnecting();
  wake();
  return true;
}

bool Client::resetAddress(std::string host, std::int32_t port) {
  if (host.empty()) return false;
  {
    std::lock_guard lock(m_controlMutex);
    m_host = std::move(host);
    m_port = port;
    if (m_running) m_requests.reset = true;
  }
  wake();
  return true;
}

void Client::disconnect(std::int32_t err) {
  {
    std::lock_guard lock(m_controlMutex);
    if (!m_running) return;
    m_autoReconnect = false;
    m_requests.disconnectErr = err;
  }
  wake();
}

void Client::setCallback(CallbackSlot slot, TcpClientCallback callback) {
  m_callbacks[static_cast<int>(slot)].store(callback);
}

void Client::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(m_wakeFd, &one, sizeof one);
}

// ---- handing out ----

void Client::push(Event event) {
  std::lock_guard lock(m_inMutex);
  m_inbox.push_back(std::move(event));
  m_inboxFilled.store(true, std::memory_order_release);
}

void Client::pushControl(EventKind kind, std::int32_t cmd) {
  push(Event{kind, m_socketId.load(), m_state.load(), cmd, {}});
}

std::int32_t Client::queueCount() {
  std::lock_guard lock(m_inMutex);
  return static_cast<std::int32_t>(m_inbox.size());
}

void Client::parse() {
  if (m_delivering) return;  // a callback's own parseCommand: the outer call goes on
  m_loopCount.fetch_add(1, std::memory_order_relaxed);
  if (!m_inboxFilled.load(std::memory_order_acquire)) return;
  std::vector<Event> batch;
  bool resume = false;
  {
    std::lock_guard lock(m_inMutex);
    batch.swap(m_inbox);
    m_inboxFilled.store(false, std::memory_order_relaxed);
    resume = std::exchange(m_paused, false);
  }
  if (resume) wake();
  if (batch.empty()) return;

  const std::uint64_t generation = m_generation.load();
  m_delivering = true;
  struct Done {
    Client& client;
    std::uint64_t generation;
    ~Done() {
      if (client.m_generation.load() == generation) client.m_delivering = false;
    }
  } done{*this, generation};
  for (auto& event : batch) {
    if (m_generation.load() != generation) return;  // closed by a callback
    deliver(event, generation);
  }
  // Hand the storage back so the next arrivals need no allocation.
  batch.clear();
  std::lock_guard lock(m_inMutex);
  if (m_inbox.empty()) m_inbox.swap(batch);
}

bool Client::call(CallbackSlot slot, std::int32_t socketId, std::int32_t state, std::int32_t cmd) {
  const TcpClientCallback callback = m_callbacks[static_cast<int>(slot)].load();
  if (callback == nullptr) return true;
  return callback(m_handle, socketId, state, cmd) != 0;
}

void Client::deliver(Event& event, std::uint64_t generation) {
  switch (event.kind) {
    case EventKind::Command: {
      m_commandCount.fetch_add(1, std::memory_order_relaxed);
      m_reader = Reader{event.body.data(), event.body.size(), 0, true, false};
      const bool handled = call(CallbackSlot::Command, event.socketId, event.state, event.cmd);
      if (m_generation.load() != generation) return;
      const bool overread = m_reader.overread;
      m_reader = {};
      if (overread) call(CallbackSlot::Except, event.socketId, state(), kExceptReadPastEnd);
      if (!handled && m_generation.load() == generation) {
        call(CallbackSlot::Except, event.socketId, state(), kExceptCallbackFailed);
      }
      return;
    }
    case EventKind::Secure: call(CallbackSlot::Secure, event.socketId, event.state, event.cmd); return;
    case EventKind::Disconnect: call(CallbackSlot::Disconnect, event.socketId, event.state, event.cmd); return;
    case EventKind::Except: call(CallbackSlot::Except, event.socketId, event.state, event.cmd); return;
    case EventKind::Connect: call(CallbackSlot::Connect, event.socketId, event.state, event.cmd); return;
  }
}

// ---- the message being read ----

const std::uint8_t* Client::take(std::size_t bytes) {
  if (!m_reader.active) return nullptr;
  if (m_reader.size - m_reader.position < bytes) {
    m_reader.overread = true;
    return nullptr;
  }
  const std::uint8_t* at = m_reader.data + m_reader.position;
  m_reader.position += bytes;
  return at;
}

std::uint8_t Client::readU8() {
  const auto* p = take(1);
  return p ? p[0] : 0;
}

std::uint16_t Client::readU16() {
  const auto* p = take(2);
  return p ? getU16(p) : 0;
}

std::uint32_t Client::readU32() {
  const auto* p = take(4);
  return p ? getU32(p) : 0;
}

std::uint64_t Client::readU64() {
  const auto* p = take(8);
  return p ? getU64(p) : 0;
}

float Client::readF32() { return std::bit_cast<float>(readU32()); }
double Client::readF64() { return std::bit_cast<double>(readU64()); }

const std::uint8_t* Client::readBytes(std::int32_t size) {
  if (size <= 0) return nullptr;
  return take(static_cast<std::size_t>(size));
}

// ---- the message being built ----

template <class Put>
void Client::write(Put put) {
  std::lock_guard lock(m_buildMutex);
  if (!m_building) {
    if (!std::exchange(m_strayReported, true)) pushControl(EventKind::Except, kExceptWriteOutsideMessage);
    return;
  }
  put(m_message);
}

void Client::writeU8(std::uint8_t v) {
  write([v](auto& out) { putU8(out, v); });
}
void Client::writeU16(std::uint16_t v) {
  write([v](auto& out) { putU16(out, v); });
}
void Client::writeU32(std::uint32_t v) {
  write([v](auto& out) { putU32(out, v); });
}
void Client::writeU64(std::uint64_t v) {
  write([v](auto& out) { putU64(out, v); });
}
void Client::writeF32(float v) {
  write([v](auto& out) { putF32(out, v); });
}
void Client::writeF64(double v) {
  write([v](auto& out) { putF64(out, v); });
}
void Client::writeBytes(const std::uint8_t* data, std::size_t size) {
  write([data, size](auto& out) { out.insert(out.end(), data, data + size); });
}

void Client::begin(std::uint16_t command) {
  std::lock_guard lock(m_buildMutex);
  m_message.clear();
  appendFrameHeader(m_message, m_config.head1, m_config.head2, FrameKind::Message, command, 0);
  m_building = true;
  m_strayReported = false;
}

void Client::end() {
  std::lock_guard lock(m_buildMutex);
  if (!m_building) {
    if (!std::exchange(m_strayReported, true)) pushControl(EventKind::Except, kExceptWriteOutsideMessage);
    return;
  }
  m_building = false;
  const std::size_t body = m_message.size() - kFrameHeaderSize;
  if (body > m_sendOne) {
    pushControl(EventKind::Except, kExceptMessageTooLarge);
    return;
  }
  const auto length = static_cast<std::uint32_t>(body);
  m_message[5] = static_cast<std::uint8_t>(length >> 24);
  m_message[6] = static_cast<std::uint8_t>(length >> 16);
  m_message[7] = static_cast<std::uint8_t>(length >> 8);
  m_message[8] = static_cast<std::uint8_t>(length);
  enqueueOutgoing(m_message);
}

void Client::enqueueOutgoing(const std::vector<std::uint8_t>& frame) {
  std::unique_lock lock(m_outMutex);
  const std::int32_t now = m_state.load();
  if (now == kStateConnectSecure && m_socket >= 0) {
    const std::size_t pending = m_out.size() - m_outSent;
    if (pending + frame.size() > m_sendMax) {
      lock.unlock();
      pushControl(EventKind::Except, kExceptSendQueueFull);
      return;
    }
    if (pending > 0) {  // the network thread is sending already and will take this too
      m_out.insert(m_out.end(), frame.begin(), frame.end());
      return;
    }
    // Nothing waits: send from here, and leave only a remainder to the network thread.
    const ssize_t sent = ::send(m_socket, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent == static_cast<ssize_t>(frame.size())) return;
    const std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    m_out.assign(frame.begin() + static_cast<std::ptrdiff_t>(done), frame.end());
    m_outSent = 0;
    lock.unlock();
    wake();
    return;
  }
  if (now == kStateConnectTry || now == kStateConnect) {
    if (m_held.size() + frame.size() > m_sendMax) {
      lock.unlock();
      pushControl(EventKind::Except, kExceptSendQueueFull);
      return;
    }
    m_held.insert(m_held.end(), frame.begin(), frame.end());
    return;
  }
  lock.unlock();
  pushControl(EventKind::Except, kExceptNotConnected);
}

// ---- the network thread ----

Client::Requests Client::takeRequests() {
  std::lock_guard lock(m_controlMutex);
  Requests taken = m_requests;
  m_requests = Requests{};
  m_requests.stop = taken.stop;
  return taken;
}

void Client::networkLoop() {
  m_rx.assign(kReceiveChunk, 0);
  for (;;) {
    Requests requests = takeRequests();
    if (requests.stop) break;
    if (requests.disconnectErr) {
      m_reconnectAt.reset();
      if (m_phase != Phase::Idle) dropConnection(*requests.disconnectErr, false);
    }
    if (requests.reset && m_phase != Phase::Idle) {
      dropConnection(kReasonAddressReset, false);
      requests.connectNow = true;
    }
    if (m_phase == Phase::Idle && m_reconnectAt && Clock::now() >= *m_reconnectAt) {
      m_reconnectAt.reset();
      std::lock_guard lock(m_controlMutex);
      if (m_autoReconnect) requests.connectNow = true;
    }
    if (requests.connectNow && m_phase == Phase::Idle) {
      m_reconnectAt.reset();
      startConnect();
    }
    if (m_phase == Phase::Connected && m_rxHeld) processReceived();

    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {-1, 0, 0}};
    if (m_phase == Phase::Connecting) {
      fds[1] = {m_connecting, POLLOUT, 0};
    } else if (m_phase == Phase::Connected) {
      bool paused = false;
      {
        std::lock_guard lock(m_inMutex);
        paused = m_paused;
      }
      bool sending = false;
      {
        std::lock_guard lock(m_outMutex);
        sending = m_outSent < m_out.size();
      }
      // While the inbox is full the socket waits unread (the server feels it as a slow
      // reader); parse wakes this thread when it has taken the inbox.
      if (!paused) fds[1] = {m_socket, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
    }
    const int ready = ::poll(fds, 2, pollTimeoutMs());
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const auto drained = ::read(m_wakeFd, &count, sizeof count);
    }
    if (fds[1].fd >= 0 && fds[1].revents != 0) {
      if (m_phase == Phase::Connecting) {
        finishConnect();
      } else if (m_phase == Phase::Connected) {
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) receive();
        if (m_phase == Phase::Connected && (fds[1].revents & POLLOUT) != 0) sendPending();
      }
    }
    if (m_phase == Phase::Connecting && Clock::now() >= m_connectDeadline) {
      ::close(m_connecting);
      m_connecting = -1;
      failConnect(kExceptConnectTimedOut);
    }
  }
  // Stopped by closeClient: everything goes without a word.
  if (m_connecting >= 0) ::close(m_connecting);
  m_connecting = -1;
  std::lock_guard lock(m_outMutex);
  if (m_socket >= 0) ::close(m_socket);
  m_socket = -1;
  m_out.clear();
  m_outSent = 0;
  m_held.clear();
  m_state.store(kStateFree);
  m_phase = Phase::Idle;
}

int Client::pollTimeoutMs() const {
  std::optional<Clock::time_point> until;
  if (m_phase == Phase::Connecting) until = m_connectDeadline;
  if (m_phase == Phase::Idle && m_reconnectAt) until = m_reconnectAt;
  if (!until) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

void Client::scheduleReconnect() {
  std::lock_guard lock(m_controlMutex);
  if (!m_autoReconnect) return;
  const auto seconds = std::max(m_config.autoTime, kMinReconnectSeconds);
  m_reconnectAt = Clock::now() + std::chrono::seconds(seconds);
}

void Client::startConnect() {
  std::string host;
  std::int32_t port = 0;
  {
    std::lock_guard lock(m_controlMutex);
    host = m_host;
    port = m_port;
  }
  {
    std::lock_guard lock(m_outMutex);
    m_state.store(kStateConnectTry);
  }
  if (host.empty() || port <= 0 || port > 65535) return failConnect(kExceptConnectFailed);

  addrinfo hints{};
  hints.ai_family = m_config.ipv6 ? AF_INET6 : AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (m_config.ipv6 ? AI_V4MAPPED : 0);
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
    return failConnect(kExceptConnectFailed);
  }
  const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int rc = fd < 0 ? -1 : ::connect(fd, found->ai_addr, found->ai_addrlen);
  const int error = errno;
  ::freeaddrinfo(found);
  if (fd < 0) return failConnect(kExceptConnectFailed);
  m_connecting = fd;
  if (rc == 0) return onConnected();
  if (error != EINPROGRESS) {
    ::close(fd);
    m_connecting = -1;
    return failConnect(kExceptConnectFailed);
  }
  m_phase = Phase::Connecting;
  m_connectDeadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
}

void Client::finishConnect() {
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(m_connecting, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error == 0) return onConnected();
  ::close(m_connecting);
  m_connecting = -1;
  failConnect(kExceptConnectFailed);
}

void Client::failConnect(std::int32_t code) {
  m_phase = Phase::Idle;
  {
    std::lock_guard lock(m_outMutex);
    m_state.store(kStateFree);
    m_held.clear();
  }
  pushControl(EventKind::Except, code);
  scheduleReconnect();
}

void Client::onConnected() {
  const int fd = std::exchange(m_connecting, -1);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  m_socketId.fetch_add(1);

  Hello hello;
  hello.version = m_config.version;
  hello.code = m_config.code;
  hello.test = m_config.test;
  {
    std::lock_guard lock(m_controlMutex);
    hello.clientId = m_clientId;
  }
  const std::vector<std::uint8_t> body = encodeHello(hello);
  {
    std::lock_guard lock(m_outMutex);
    m_socket = fd;
    m_out.clear();
    appendFrameHeader(m_out, m_config.head1, m_config.head2, FrameKind::Hello, 0,
                      static_cast<std::uint32_t>(body.size()));
    m_out.insert(m_out.end(), body.begin(), body.end());
    m_outSent = 0;
    m_state.store(kStateConnect);
  }
  m_phase = Phase::Connected;
  m_rxBegin = m_rxEnd = 0;
  m_rxHeld = false;
  pushControl(EventKind::Connect, 0);
  sendPending();
}

void Client::dropConnection(std::int32_t reason, bool reconnect) {
  {
    std::lock_guard lock(m_outMutex);
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    m_out.clear();
    m_outSent = 0;
    m_held.clear();
    m_state.store(kStateFree);
  }
  m_phase = Phase::Idle;
  m_rxBegin = m_rxEnd = 0;
  m_rxHeld = false;
  pushControl(EventKind::Disconnect, reason);
  if (reconnect) scheduleReconnect();
}

void Client::receive() {
  if (m_rx.size() - m_rxEnd < kReceiveChunk / 4) {
    std::memmove(m_rx.data(), m_rx.data() + m_rxBegin, m_rxEnd - m_rxBegin);
    m_rxEnd -= m_rxBegin;
    m_rxBegin = 0;
    // Only a frame larger than the buffer makes it grow, and frames are bounded.
    if (m_rx.size() - m_rxEnd < kReceiveChunk / 4) m_rx.resize(m_rx.size() * 2);
  }
  const ssize_t got = ::recv(m_socket, m_rx.data() + m_rxEnd, m_rx.size() - m_rxEnd, MSG_DONTWAIT);
  if (got == 0) {
    return dropConnection(m_rxEnd > m_rxBegin ? kReasonClosedMidFrame : kReasonClosedByPeer, true);
  }
  if (got < 0) {
    if (wouldBlock(errno) || errno == EINTR) return;
    pushControl(EventKind::Except, kExceptSocketError);
    return dropConnection(kReasonSocketError, true);
  }
  m_rxEnd += static_cast<std::size_t>(got);
  processReceived();
}

void Client::processReceived() {
  m_rxHeld = false;
  while (m_phase == Phase::Connected) {
    {
      // A full inbox leaves the rest of the received bytes for when parse has taken it.
      std::lock_guard lock(m_inMutex);
      if (m_paused) {
        m_rxHeld = m_rxBegin < m_rxEnd;
        break;
      }
    }
    const FrameRead frame = readFrame(m_rx.data() + m_rxBegin, m_rxEnd - m_rxBegin, m_limits);
    if (frame.status == FrameStatus::NeedMore) break;
    if (frame.status == FrameStatus::BadHead) {
      pushControl(EventKind::Except, kExceptBadHead);
      return dropConnection(kReasonBadHead, true);
    }
    if (frame.status == FrameStatus::TooLarge) {
      pushControl(EventKind::Except, kExceptFrameTooLarge);
      return dropConnection(kReasonFrameTooLarge, true);
    }
    m_rxBegin += frame.consumed;
    const std::int32_t now = m_state.load();
    switch (static_cast<FrameKind>(frame.header.kind)) {
      case FrameKind::Message: {
        if (now != kStateConnectSecure) {
          pushControl(EventKind::Except, kExceptUnknownFrame);
          break;
        }
        Event event{EventKind::Command, m_socketId.load(), now, frame.header.command,
                    std::vector<std::uint8_t>(frame.body, frame.body + frame.header.length)};
        std::lock_guard lock(m_inMutex);
        m_inbox.push_back(std::move(event));
        m_inboxFilled.store(true, std::memory_order_release);
        if (m_inbox.size() >= m_packageCount) m_paused = true;
        break;
      }
      case FrameKind::Welcome: {
        if (now != kStateConnect) {
          pushControl(EventKind::Except, kExceptUnknownFrame);
          break;
        }
        {
          std::lock_guard lock(m_outMutex);
          m_state.store(kStateConnectSecure);
          m_out.insert(m_out.end(), m_held.begin(), m_held.end());
          m_held.clear();
        }
        pushControl(EventKind::Secure, 0);
        sendPending();
        break;
      }
      case FrameKind::Refuse: {
        pushControl(EventKind::Except, kExceptRefused);
        {
          std::lock_guard lock(m_controlMutex);
          m_autoReconnect = false;
        }
        return dropConnection(kReasonRefused, false);
      }
      default: pushControl(EventKind::Except, kExceptUnknownFrame); break;
    }
  }
  if (m_rxBegin == m_rxEnd) m_rxBegin = m_rxEnd = 0;
}

void Client::sendPending() {
  bool failed = false;
  {
    std::lock_guard lock(m_outMutex);
    while (m_outSent < m_out.size()) {
      const ssize_t sent =
          ::send(m_socket, m_out.data() + m_outSent, m_out.size() - m_outSent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) {
        m_outSent += static_cast<std::size_t>(sent);
        continue;
      }
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && wouldBlock(errno)) break;
      failed = true;
      break;
    }
    if (m_outSent == m_out.size()) {
      m_out.clear();
      m_outSent = 0;
    } else if (m_outSent >= kOutCompactAt) {
      m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(m_outSent));
      m_outSent = 0;
    }
  }
  if (failed) {
    pushControl(EventKind::Except, kExceptSocketError);
    dropConnection(kReasonSocketError, true);
  }
}

}  // namespace android_like
