// Messages per second and echo latency through one ITcpClient (the bridge, android_likeDll's
// network thread, the handlers run by ParseCommand) beside a plain blocking socket loop that
// sends the same frames with one send() each and reads each echo with blocking reads of its
// header and its body. Both talk to the test game server on 127.0.0.1, which echoes every
// message. The ITcpClient side polls ParseCommand and yields the processor between polls (a
// caller that spins without yielding takes the processor from the library's network thread
// on a busy machine: measured here at 0.10-0.15x the plain loop).
//
//   BM_*_Throughput     20,000 echoed messages per iteration, 64 in flight
//   BM_*_EchoLatency    20,000 single round trips; counters median_us and p99_us
//   BM_TcpClient_MillionMessages   1,000,000 echoed messages; resident memory after the first
//                       50,000 and at the end (kB)
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "android_likeDll/Frame.h"
#include "android_likeDll/Wire.h"
#include "common/RatioReporter.h"
#include "network/ConfigXML.h"
#include "network/ITcpClient.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kHead1 = 0x5A;
constexpr std::uint8_t kHead2 = 0xA5;
constexpr std::uint16_t kCommand = 7;
constexpr int kMessages = 20000;
constexpr int kWindow = 64;
const std::string kText = "sixteen byte txt";

gameserver::GameServer& server() {
  static gameserver::GameServer* shared = [] {
    auto* s = new gameserver::GameServer();
    s->start();
    return s;
  }();
  return *shared;
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void setLatencyCounters(benchmark::State& state, std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// ---- through ITcpClient ----

class BridgeClient {
 public:
  BridgeClient() {
    Game::ConfigXML::xml = std::make_shared<Game::ConfigXML>(
        std::uint8_t{1}, std::vector<std::uint8_t>{kHead1, kHead2}, 1, 0, 0, 0, 0, std::string("bench"));
    m_client.onSecurityConnectEvent = [this](Game::ITcpClient&, std::int32_t, std::int32_t, std::int32_t) {
      m_secure = true;
    };
    m_client.onCommand = [this](Game::ITcpClient& tcp, std::int32_t, std::int32_t, std::int32_t) {
      std::int32_t sequence = 0;
      std::int64_t stamp = 0;
      double value = 0;
      tcp.read(sequence);
      tcp.read(stamp);
      tcp.read(value);
      tcp.read(m_text);
      ++m_received;
    };
    m_client.RunClient("127.0.0.1", server().port());
    while (!m_secure) m_client.ParseCommand();
  }

  void send(std::int32_t sequence) {
    m_client.begin(kCommand);
    m_client.sss(sequence);
    m_client.sss(std::int64_t{1234567890123});
    m_client.sss(2.5);
    m_client.sss(kText);
    m_client.end();
  }

  void waitFor(long received) {
    while (m_received < received) {
      m_client.ParseCommand();
      if (m_received < received) std::this_thread::yield();
    }
  }

  long received() const { return m_received; }
  Game::ITcpClient& client() { return m_client; }

 private:
  Game::ITcpClient m_client;
  bool m_secure = false;
  long m_received = 0;
  std::string m_text;
};

void echoWindowed(BridgeClient& bridge, int messages) {
  const long start = bridge.received();
  int sent = 0;
  while (sent < messages) {
    const int batch = std::min(kWindow, messages - sent);
    for (int i = 0; i < batch; ++i) bridge.send(sent + i);
    sent += batch;
    bridge.waitFor(start + sent);
  }
}

void BM_TcpClient_Throughput(benchmark::State& state) {
  BridgeClient bridge;
  for (auto _ : state) echoWindowed(bridge, kMessages);
  state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_TcpClient_EchoLatency(benchmark::State& state) {
  BridgeClient bridge;
  std::vector<double> micros;
  for (auto _ : state) {
    micros.clear();
    for (int i = 0; i < kMessages; ++i) {
      const auto begin = Clock::now();
      bridge.send(i);
      bridge.waitFor(bridge.received() + 1);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
  }
  setLatencyCounters(state, micros);
}

void BM_TcpClient_MillionMessages(benchmark::State& state) {
  BridgeClient bridge;
  for (auto _ : state) {
    echoWindowed(bridge, 50000);
    state.counters["rss_after_50k_kB"] = static_cast<double>(residentKiB());
    echoWindowed(bridge, 950000);
    state.counters["rss_after_1M_kB"] = static_cast<double>(residentKiB());
    state.counters["queue_left"] = bridge.client().read_QueueCount();
  }
  state.SetItemsProcessed(1000000);
}

// ---- the plain blocking socket loop ----

class PlainClient {
 public:
  PlainClient() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server().port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("connect");
    }
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    android_like::Hello hello;
    hello.test = {'b', 'e', 'n', 'c', 'h'};
    const auto body = android_like::encodeHello(hello);
    std::vector<std::uint8_t> frame;
    android_like::appendFrameHeader(frame, kHead1, kHead2, android_like::FrameKind::Hello, 0,
                                    static_cast<std::uint32_t>(body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    sendAll(frame);
    readFrame();  // the welcome
  }
  ~PlainClient() { ::close(m_fd); }

  void send(std::int32_t sequence) {
    m_frame.clear();
    android_like::appendFrameHeader(m_frame, kHead1, kHead2, android_like::FrameKind::Message, kCommand, 0);
    android_like::putU32(m_frame, static_cast<std::uint32_t>(sequence));
    android_like::putU64(m_frame, 1234567890123);
    android_like::putF64(m_frame, 2.5);
    android_like::putU32(m_frame, static_cast<std::uint32_t>(kText.size()));
    m_frame.insert(m_frame.end(), kText.begin(), kText.end());
    const auto length = static_cast<std::uint32_t>(m_frame.size() - android_like::kFrameHeaderSize);
    for (std::size_t i = 0; i < 4; ++i) m_frame[5 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    sendAll(m_frame);
  }

  // Reads one echo and its fields.
  void receive() {
    readFrame();
    const std::uint8_t* p = m_body.data();
    benchmark::DoNotOptimize(android_like::getU32(p));
    benchmark::DoNotOptimize(android_like::getU64(p + 4));
    benchmark::DoNotOptimize(android_like::getU64(p + 12));
    const auto n = android_like::getU32(p + 20);
    m_text.assign(reinterpret_cast<const char*>(p + 24), n);
  }

 private:
  void sendAll(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const auto sent = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (sent <= 0) throw std::runtime_error("send");
      done += static_cast<std::size_t>(sent);
    }
  }
  void readExactly(std::uint8_t* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      const auto got = ::recv(m_fd, into + done, size - done, 0);
      if (got <= 0) throw std::runtime_error("recv");
      done += static_cast<std::size_t>(got);
    }
  }
  void readFrame() {
    std::uint8_t header[android_like::kFrameHeaderSize];
    readExactly(header, sizeof header);
    m_body.resize(android_like::getU32(header + 5));
    readExactly(m_body.data(), m_body.size());
  }

  int m_fd;
  std::vector<std::uint8_t> m_frame;
  std::vector<std::uint8_t> m_body;
  std::string m_text;
};

void BM_PlainSocket_Throughput(benchmark::State& state) {
  PlainClient plain;
  for (auto _ : state) {
    int sent = 0;
    while (sent < kMessages) {
      const int batch = std::min(kWindow, kMessages - sent);
      for (int i = 0; i < batch; ++i) plain.send(sent + i);
      for (int i = 0; i < batch; ++i) plain.receive();
      sent += batch;
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_PlainSocket_EchoLatency(benchmark::State& state) {
  PlainClient plain;
  std::vector<double> micros;
  for (auto _ : state) {
    micros.clear();
    for (int i = 0; i < kMessages; ++i) {
      const auto begin = Clock::now();
      plain.send(i);
      plain.receive();
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
  }
  setLatencyCounters(state, micros);
}

BENCHMARK(BM_PlainSocket_Throughput)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_TcpClient_Throughput)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_PlainSocket_EchoLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TcpClient_EchoLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TcpClient_MillionMessages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  server();  // started outside the timed loops
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    const auto plain = r.time("BM_PlainSocket_Throughput");
    const auto ours = r.time("BM_TcpClient_Throughput");
    if (plain && ours) {
      std::printf("messages/s: ITcpClient %.0f, plain socket loop %.0f, ratio %.2f (target >= 0.80)\n",
                  kMessages / (*ours / 1e3), kMessages / (*plain / 1e3), *plain / *ours);
    }
    for (const char* counter : {"median_us", "p99_us"}) {
      const auto base = r.counter("BM_PlainSocket_EchoLatency", counter);
      const auto run = r.counter("BM_TcpClient_EchoLatency", counter);
      if (base && run) {
        std::printf("echo latency %s: ITcpClient %.1f, plain socket loop %.1f, ratio %.2f%s\n", counter, *run,
                    *base, *run / *base, std::string(counter) == "p99_us" ? " (target <= 2.00)" : "");
      }
    }
    const auto before = r.counter("BM_TcpClient_MillionMessages", "rss_after_50k_kB");
    const auto after = r.counter("BM_TcpClient_MillionMessages", "rss_after_1M_kB");
    if (before && after) {
      std::printf(
          "resident memory over 1,000,000 messages: %.0f kB after 50,000, %.0f kB after 1,000,000 (%+.0f kB)\n",
          *before, *after, *after - *before);
    }
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
