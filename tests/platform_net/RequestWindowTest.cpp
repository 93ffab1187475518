// The request window against a real devserver: how many requests it keeps started, the order
// the taker gets them in, and a failure stopping the requests behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/RequestWindow.h"
#include "platform_net/DevServerFixture.h"

using namespace std::chrono_literals;
using platform::RequestWindow;
using platform::WebRequest;
using platform::WebResult;

namespace {

constexpr auto kWait = 10s;  // upper bound of every wait; passing tests take milliseconds

class RequestWindowTest : public ::testing::Test {
 protected:
  RequestWindowTest() {
    for (int i = 0; i < kFiles; ++i) root.write("w/" + std::to_string(i) + ".txt", "file " + std::to_string(i));
    server.emplace(devtest::DevServerOptions{.root = root.path()});
  }
  ~RequestWindowTest() override { platform::Engine::reset(); }

  RequestWindow::MakeRequest maker() {
    return [this](std::size_t i) { return WebRequest::get(server->url("/w/" + std::to_string(i) + ".txt")); };
  }
  // Waits until `condition` holds; false after kWait.
  static bool waitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kWait;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Takes every request in order, waiting for each.
  static std::vector<std::string> takeAll(RequestWindow& window) {
    std::vector<std::string> texts;
    while (!window.allTaken()) {
      WebRequest::Ptr request;
      if (!waitUntil([&] { return (request = window.takeNext()) != nullptr; })) break;
      texts.push_back(request->text());
    }
    return texts;
  }

  static constexpr int kFiles = 12;
  devtest::TempFolder root;
  std::optional<devtest::DevServer> server;
};

TEST_F(RequestWindowTest, StartsNoMoreThanTheWindowAndTheReadAheadUntilTaken) {
  struct Case {
    std::size_t inFlight, readAhead;
  };
  for (const Case c : {Case{1, 0}, Case{3, 0}, Case{3, 4}}) {
    SCOPED_TRACE(std::to_string(c.inFlight) + " + " + std::to_string(c.readAhead));
    server->clearRequests();
    RequestWindow window(kFiles, {.inFlight = c.inFlight, .readAhead = c.readAhead}, maker());
    window.start();
    // Nothing is taken: once the started ones have all been answered, no further one starts.
    const std::size_t bound = c.inFlight + c.readAhead;
    ASSERT_TRUE(waitUntil([&] { return server->requests().size() == bound; }));
    ASSERT_TRUE(waitUntil([&] { return window.bytesInFlight() == bound * 6; }));  // "file N" each
    EXPECT_EQ(window.startedCount(), bound);
    EXPECT_EQ(window.nextIndex(), 0u);

    // Taking them in order lets the rest through, in list order.
    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i) expected.push_back("file " + std::to_string(i));
    EXPECT_EQ(takeAll(window), expected);
    EXPECT_EQ(server->requests().size(), static_cast<std::size_t>(kFiles));
  }
}

TEST_F(RequestWindowTest, TheTakerWaitsForTheHeadEvenWhenLaterOnesEndFirst) {
  server->setFaults(R"({"/w/0.txt": {"delayMs": 300}})");
  RequestWindow window(kFiles, {.inFlight = 4, .readAhead = 8}, maker());
  window.start();
  ASSERT_TRUE(waitUntil([&] { return server->requests().size() >= 4; }));
  EXPECT_EQ(window.takeNext(), nullptr);  // position 0 is still on its way
  const auto texts = takeAll(window);
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(kFiles));
  EXPECT_EQ(texts.front(), "file 0");
}

TEST_F(RequestWindowTest, AFailureStopsTheRequestsBehindIt) {
  server->setFaults(R"({"/w/2.txt": {"status": 500}, "/w/*": {"delayMs": 200}})");
  RequestWindow window(kFiles, {.inFlight = 4, .readAhead = 0, .stopAfterFailure = true}, maker());
  window.start();
  std::vector<WebResult> results;
  while (results.size() < 3) {
    WebRequest::Ptr request;
    ASSERT_TRUE(waitUntil([&] { return (request = window.takeNext()) != nullptr; }));
    results.push_back(request->result());
  }
  EXPECT_EQ(results, (std::vector<WebResult>{WebResult::Success, WebResult::Success, WebResult::HttpError}));
  EXPECT_EQ(window.takeNext(), nullptr);  // nothing behind the failure is handed out
  ASSERT_TRUE(waitUntil([&] { return window.stoppedRequestsEnded(); }));
  EXPECT_EQ(window.startedCount(), 4u);  // the one behind it was in flight and stopped; no more started
}

}  // namespace
