// One client of android_likeDll: its configuration, its connection made and kept by a network
// thread of its own, the message being built by the caller, the queue of what arrived, and
// the message being read inside the command callback.
//
// Who touches what:
//   caller threads   begin/write/end (m_buildMutex), requests to the network thread
//                    (m_controlMutex + the wake-up descriptor), parse and the reads (the
//                    thread inside parse only)
//   network thread   the socket's reading side and the receive buffer (its own), sending and
//                    the socket's life (m_outMutex, shared with endClient's direct send), the
//                    inbox (m_inMutex, shared with parse)
// Client objects live as long as the process: a closed client's slot is reused by a later
// NewTcpClient, so a handle used after closeClient reaches a live object, never freed memory.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Codes.h"
#include "Frame.h"
#include "android_likeDll.h"

namespace android_like {

// What setCongfigXML and setIPv6 staged, copied into a client by NewTcpClient.
struct ClientConfig {
  std::int32_t sendOne = 0;
  std::int32_t sendMax = 0;
  std::int32_t autoTime = 0;
  std::vector<std::uint8_t> test;
  bool ipv6 = false;
  std::uint8_t head1 = 0;
  std::uint8_t head2 = 0;
  std::int32_t version = 0;
  std::uint8_t code = 0;
  std::int32_t packageCount = 0;
  std::int32_t packageSize = 0;
};

enum class CallbackSlot { Command, Secure, Disconnect, Except, Connect };

class Client {
 public:
  Client();
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Slot life, under the table's lock.
  void open(TcpClientHandle handle, const ClientConfig& config);
  bool inUse() const { return m_inUse.load(std::memory_order_acquire); }
  // Stops the network thread, drops the connection and everything queued; the callbacks are
  // forgotten. Safe inside this client's own callbacks.
  void close();

  void run(std::int32_t id, std::string host, std::int32_t port);
  void connectOnce();
  bool autoConnect();
  bool resetAddress(std::string host, std::int32_t port);
  void disconnect(std::int32_t err);
  std::int32_t state() const { return m_state.load(std::memory_order_acquire); }

  void setCallback(CallbackSlot slot, TcpClientCallback callback);
  // Hands out what arrived since the last call, on the calling thread.
  void parse();

  void begin(std::uint16_t command);
  void end();
  void writeU8(std::uint8_t v);
  void writeU16(std::uint16_t v);
  void writeU32(std::uint32_t v);
  void writeU64(std::uint64_t v);
  void writeF32(float v);
  void writeF64(double v);
  void writeBytes(const std::uint8_t* data, std::size_t size);

  // Reads of the message whose command callback runs; 0 (or null) and a read-past-end
  // exception after the callback when it holds too little; 0 outside a callback.
  std::uint8_t readU8();
  std::uint16_t readU16();
  std::uint32_t readU32();
  std::uint64_t readU64();
  float readF32();
  double readF64();
  const std::uint8_t* readBytes(std::int32_t size);

  std::int32_t commandCount() const { return m_commandCount.load(std::memory_order_relaxed); }
  std::int32_t loopCount() const { return m_loopCount.load(std::memory_order_relaxed); }
  std::int32_t queueCount();

 private:
  enum class EventKind { Command, Secure, Disconnect, Except, Connect };
  struct Event {
    EventKind kind;
    std::int32_t socketId;
    std::int32_t state;
    std::int32_t cmd;
    std::vector<std::uint8_t> body;
  };
  struct Reader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    bool active = false;
    bool overread = false;
  };
  // Requests from callers that the network thread acts on.
  struct Requests {
    bool stop = false;
    bool connectNow = false;
    bool reset = false;
    std::optional<std::int32_t> disconnectErr;
  };
  enum class Phase { Idle, Connecting, Connected };
  using Clock = std::chrono::steady_clock;

  // Caller side.
  template <class Put>
  void write(Put put);
  const std::uint8_t* take(std::size_t bytes);
  void enqueueOutgoing(const std::vector<std::uint8_t>& frame);
  void markConnecting();
  void wake();
  void push(Event event);
  void pushControl(EventKind kind, std::int32_t cmd);
  void deliver(Event& event, std::uint64_t generation);
  bool call(CallbackSlot slot, std::int32_t socketId, std::int32_t state, std::int32_t cmd);

  // Network thread.
  void networkLoop();
  Requests takeRequests();
  void startConnect();
  void finishConnect();
  void onConnected();
  void dropConnection(std::int32_t reason, bool reconnect);
  void failConnect(std::int32_t code);
  void receive();
  void processReceived();
  void sendPending();
  int pollTimeoutMs() const;
  void scheduleReconnect();

  // Fixed for the slot's use.
  TcpClientHandle m_handle = 0;
  ClientConfig m_config;
  FrameLimits m_limits;
  std::size_t m_sendOne = 0;
  std::size_t m_sendMax = 0;
  std::size_t m_packageCount = 0;
  int m_wakeFd = -1;
  std::atomic<bool> m_inUse{false};
  std::atomic<std::uint64_t> m_generation{0};  // moves at every close

  std::atomic<TcpClientCallback> m_callbacks[5] = {};
  std::atomic<std::int32_t> m_state{kStateFree};
  std::atomic<std::int32_t> m_socketId{0};  // connections made so far
  std::atomic<std::int32_t> m_commandCount{0};
  std::atomic<std::int32_t> m_loopCount{0};

  // Requests and the address (m_controlMutex).
  std::mutex m_controlMutex;
  Requests m_requests;
  bool m_autoReconnect = false;
  bool m_running = false;
  std::int32_t m_clientId = 0;
  std::string m_host;
  std::int32_t m_port = 0;
  std::thread m_thread;

  // The message being built (m_buildMutex).
  std::mutex m_buildMutex;
  std::vector<std::uint8_t> m_message;
  bool m_building = false;
  bool m_strayReported = false;

  // Sending and the socket (m_outMutex).
  std::mutex m_outMutex;
  int m_socket = -1;
  std::vector<std::uint8_t> m_out;  // frames being sent
  std::size_t m_outSent = 0;
  std::vector<std::uint8_t> m_held;  // messages written before the server accepted the connection

  // Received events (m_inMutex).
  std::mutex m_inMutex;
  std::vector<Event> m_inbox;
  bool m_paused = false;  // the network thread stopped reading: the inbox is full
  // Whether the inbox may hold something, read without the lock: a caller that polls
  // parseCommand in a tight loop does not contend with the network thread for nothing.
  std::atomic<bool> m_inboxFilled{false};

  // Caller inside parse.
  Reader m_reader;
  bool m_delivering = false;

  // Network thread only.
  Phase m_phase = Phase::Idle;
  int m_connecting = -1;
  Clock::time_point m_connectDeadline;
  std::optional<Clock::time_point> m_reconnectAt;
  std::vector<std::uint8_t> m_rx;
  std::size_t m_rxBegin = 0;
  std::size_t m_rxEnd = 0;
  bool m_rxHeld = false;  // frames left in m_rx while the inbox was full
};

}  // namespace android_like
