// Web requests against a real devserver on 127.0.0.1 and real files.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThread.h"
#include "platform/net/WebRequest.h"
#include "platform/routine/RoutineHost.h"
#include "platform_net/DevServerFixture.h"

using namespace std::chrono_literals;
using platform::WebRequest;
using platform::WebResult;

namespace {

constexpr auto kWait = 10s;  // upper bound of every wait; passing tests take milliseconds

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A port with a bound socket that does not listen: connecting is refused for sure.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class WebRequestTest : public ::testing::Test {
 protected:
  WebRequestTest() {
    root.write("small.txt", "hello, 世界\n");
    root.write("Bundles/big.bin", big);
    root.write("with space.txt", "spaced");
    server.emplace(devtest::DevServerOptions{.root = root.path()});
  }
  ~WebRequestTest() override { platform::Engine::reset(); }

  WebRequest::Ptr fetch(const std::string& url) {
    auto request = WebRequest::get(url);
    request->send();
    EXPECT_TRUE(request->waitFor(kWait)) << url;
    return request;
  }

  devtest::TempFolder root;
  const std::string big = randomBytes(600 * 1024, 7);
  std::optional<devtest::DevServer> server;
};

TEST_F(WebRequestTest, GetDeliversBodyAndCountsBytesAsTheyArrive) {
  // The server pauses after the first 100,000 bytes, so the request is seen half-way.
  server->setFaults(R"({"/Bundles/big.bin": {"stallAfterBytes": 100000, "stallMs": 600}})");
  auto request = WebRequest::get(server->url("/Bundles/big.bin"));
  EXPECT_EQ(request->result(), WebResult::InProgress);
  request->send();

  auto deadline = std::chrono::steady_clock::now() + kWait;
  while (request->downloadedBytes() < 100000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->downloadedBytes(), 100000u);
  EXPECT_EQ(request->expectedBytes(), static_cast<std::int64_t>(big.size()));
  EXPECT_NEAR(request->downloadProgress(), 100000.0 / static_cast<double>(big.size()), 1e-4);
  EXPECT_TRUE(request->data().empty());  // the body is handed out only when done

  ASSERT_TRUE(request->waitFor(kWait));
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->downloadedBytes(), big.size());
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_EQ(request->text(), big);
  EXPECT_EQ(server->requestCount("/Bundles/big.bin"), 1u);
}

TEST_F(WebRequestTest, TextIsTheUtf8BodyUnchanged) {
  auto request = fetch(server->url("/small.txt"));
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->text(), "hello, 世界\n");
  EXPECT_EQ(request->data().size(), std::string("hello, 世界\n").size());
}

TEST_F(WebRequestTest, FailuresMapToTheirResults) {
  server->setFaults(R"({
    "/broken.bin": {"status": 500},
    "/refused.bin": {"refuse": true},
    "/Bundles/*": {"cutAfterBytes": 5000}
  })");
  ClosedPort closed;
  struct Case {
    std::string url;
    WebResult result;
    long code;
    std::string errorPart;
  };
  const std::vector<Case> cases{
      {server->url("/missing.bin"), WebResult::HttpError, 404, "HTTP/1.1 404 Not Found"},
      {server->url("/broken.bin"), WebResult::HttpError, 500, "HTTP/1.1 500"},
      {server->url("/refused.bin"), WebResult::ConnectionFailure, 0, ""},
      {closed.url("/small.txt"), WebResult::ConnectionFailure, 0, "onnect"},
      {server->url("/Bundles/big.bin"), WebResult::DataFailure, 200, ""},
      {"file://" + (root.path() / "nothing.bin").string(), WebResult::ConnectionFailure, 0, "nothing.bin"},
      {root.path().string(), WebResult::ConnectionFailure, 0, "not a regular file"},
      {"ftp://127.0.0.1/x", WebResult::ConnectionFailure, 0, "Unsupported address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = fetch(c.url);
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_FALSE(request->error().empty());
    EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
  }
}

TEST_F(WebRequestTest, FileAddressesReadLocalFiles) {
  const auto bigPath = (root.path() / "Bundles" / "big.bin").string();
  for (const std::string& url : {"file://" + bigPath, bigPath}) {
    SCOPED_TRACE(url);
    auto request = fetch(url);
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->text(), big);
    EXPECT_EQ(request->downloadedBytes(), big.size());
  }
  auto spaced = fetch("file://" + (root.path() / "with%20space.txt").string());
  EXPECT_EQ(spaced->result(), WebResult::Success);
  EXPECT_EQ(spaced->text(), "spaced");
}

TEST_F(WebRequestTest, AbortEndsAStalledRequestAtOnce) {
  server->setFaults(R"({"/small.txt": {"delayMs": 8000}})");
  auto request = WebRequest::get(server->url("/small.txt"));
  request->send();
  std::this_thread::sleep_for(50ms);
  auto started = std::chrono::steady_clock::now();
  request->abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(request->result(), WebResult::ConnectionFailure);
  EXPECT_EQ(request->error(), "Request aborted");
  request->abort();  // a second abort changes nothing
  EXPECT_EQ(request->error(), "Request aborted");

  auto unsent = WebRequest::get(server->url("/small.txt"));
  unsent->abort();
  EXPECT_TRUE(unsent->isDone());
  EXPECT_EQ(unsent->result(), WebResult::ConnectionFailure);
}

TEST_F(WebRequestTest, DownloadStreamsIntoAFileAndDropsItOnFailure) {
  devtest::TempFolder out;
  auto good = WebRequest::download(server->url("/Bundles/big.bin"), out.path() / "big.part");
  good->send();
  ASSERT_TRUE(good->waitFor(kWait));
  EXPECT_EQ(good->result(), WebResult::Success);
  EXPECT_TRUE(good->data().empty());
  EXPECT_EQ(readFile(out.path() / "big.part"), big);

  auto missing = WebRequest::download(server->url("/none.bin"), out.path() / "none.part");
  missing->send();
  ASSERT_TRUE(missing->waitFor(kWait));
  EXPECT_EQ(missing->result(), WebResult::HttpError);
  EXPECT_FALSE(std::filesystem::exists(out.path() / "none.part"));

  auto unwritable = WebRequest::download(server->url("/small.txt"), out.path() / "no-folder" / "x.part");
  unwritable->send();
  ASSERT_TRUE(unwritable->waitFor(kWait));
  EXPECT_EQ(unwritable->result(), WebResult::DataFailure);
  EXPECT_NE(unwritable->error().find("x.part"), std::string::npos) << unwritable->error();
}

TEST_F(WebRequestTest, ManyRequestsInFlightAllComplete) {
  for (int i = 0; i < 40; ++i) root.write("many/" + std::to_string(i) + ".txt", "file " + std::to_string(i));
  std::vector<WebRequest::Ptr> requests;
  for (int i = 0; i < 40; ++i) {
    requests.push_back(WebRequest::get(server->url("/many/" + std::to_string(i) + ".txt")));
    requests.back()->send();
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    ASSERT_TRUE(requests[i]->waitFor(kWait));
    EXPECT_EQ(requests[i]->result(), WebResult::Success);
    EXPECT_EQ(requests[i]->text(), "file " + std::to_string(i));
  }
}

// A body past the request's limit ends as a data failure with its reason; an answer that
// announces such a body is refused before any of it is read, and a file sink keeps nothing.
TEST_F(WebRequestTest, BodiesPastTheirLimitEndAsDataFailures) {
  devtest::TempFolder out;
  struct Case {
    std::string name;
    std::function<WebRequest::Ptr()> make;
    std::uint64_t limit;
    WebResult result;
  };
  const std::string bigUrl = server->url("/Bundles/big.bin");
  const std::string bigFile = "file://" + (root.path() / "Bundles/big.bin").string();
  const std::vector<Case> cases{
      {"announced, in memory", [&] { return WebRequest::get(bigUrl); }, 100000, WebResult::DataFailure},
      {"announced, to a file", [&] { return WebRequest::download(bigUrl, out.path() / "big.part"); }, 100000,
       WebResult::DataFailure},
      {"a local file", [&] { return WebRequest::get(bigFile); }, 100000, WebResult::DataFailure},
      {"exactly the limit", [&] { return WebRequest::get(bigUrl); }, big.size(), WebResult::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.make();
    request->setBodyLimit(c.limit);
    request->send();
    ASSERT_TRUE(request->waitFor(kWait));
    EXPECT_EQ(request->result(), c.result);
    if (c.result == WebResult::Success) continue;
    EXPECT_NE(request->error().find("over the limit of 100000 bytes"), std::string::npos) << request->error();
    EXPECT_EQ(request->downloadedBytes(), 0u);
    EXPECT_TRUE(request->data().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(out.path() / "big.part"));
}

// A transfer that stops moving ends as a connection failure once it stayed under the low-speed
// limit for its time, whether nothing came at all or the body stalled half-way.
TEST_F(WebRequestTest, DeadTransfersEndAsConnectionFailures) {
  server->setFaults(R"({"/small.txt": {"delayMs": 60000}, "/Bundles/big.bin": {"stallAfterBytes": 1000, "stallMs": 60000}})");
  for (const std::string path : {"/small.txt", "/Bundles/big.bin"}) {
    SCOPED_TRACE(path);
    auto request = WebRequest::get(server->url(path));
    request->setLowSpeedLimit(1, 1);
    request->send();
    ASSERT_TRUE(request->waitFor(kWait));
    EXPECT_EQ(request->result(), WebResult::ConnectionFailure);
    EXPECT_FALSE(request->error().empty());
  }
}

// Completion handlers and routines run on the frame thread, driven by frames.
class WebRequestFrameTest : public WebRequestTest {
 protected:
  void stepUntil(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      loop.step();
      std::this_thread::sleep_for(1ms);
    }
  }
  platform::FrameLoop loop{std::make_shared<platform::ManualClock>()};
};

TEST_F(WebRequestFrameTest, CompletionRunsOnceInPhaseTwoOfAFrame) {
  auto request = WebRequest::get(server->url("/small.txt"));
  int calls = 0;
  int phase = -1;
  bool onFrameThread = false;
  request->onCompleted([&](WebRequest& done) {
    ++calls;
    phase = platform::FrameLoop::currentPhase();
    onFrameThread = platform::MainThread::isCurrent();
    EXPECT_EQ(done.result(), WebResult::Success);
  });
  request->send();
  ASSERT_TRUE(request->waitFor(kWait));
  EXPECT_EQ(calls, 0);  // nothing runs outside a frame
  stepUntil([&] { return calls > 0; });
  for (int i = 0; i < 3; ++i) loop.step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(phase, static_cast<int>(platform::Phase::Posted));
  EXPECT_TRUE(onFrameThread);

  // A handler added after the end still runs, once.
  int late = 0;
  request->onCompleted([&](WebRequest&) { ++late; });
  for (int i = 0; i < 3; ++i) loop.step();
  EXPECT_EQ(late, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestFrameTest, ARequestGoneBeforeItsCompletionRunsNothing) {
  bool ran = false;
  auto request = WebRequest::get(server->url("/small.txt"));
  request->onCompleted([&](WebRequest&) { ran = true; });
  request->send();
  ASSERT_TRUE(request->waitFor(kWait));
  request.reset();  // the delivery is queued for the next frame; its request is gone
  for (int i = 0; i < 3; ++i) loop.step();
  EXPECT_FALSE(ran);
}

TEST_F(WebRequestFrameTest, ARoutineWaitsForTheRequest) {
  platform::RoutineHost host;
  std::string body;
  auto routine = [&]() -> platform::Routine {
    auto request = WebRequest::get(server->url("/small.txt"));
    request->send();
    co_yield request;
    body = request->text();
  };
  host.start(routine());
  stepUntil([&] { return !body.empty(); });
  EXPECT_EQ(body, "hello, 世界\n");
}

}  // namespace
