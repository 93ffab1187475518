// The synchronous GET and the JSON POST against a real devserver.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/net/HttpClient.h"
#include "platform_net/DevServerFixture.h"

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::WebRequest;
using platform::WebResult;

namespace {

// The server sits in an optional so that it can start after its files are written. It is declared
// after the folders and so destroyed before them, and the engine is reset while it is still
// running.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    root.write("version.txt", "1.0.3");
    replies.write("versionEvent_comparision.json", R"({"code":0,"msg":"ok"})");
    replies.write("privacy.json", R"({"code":0,"data":{"title":"T","content":"C"}})");
    server.emplace(devtest::DevServerOptions{.root = root.path(), .replies = replies.path()});
  }
  ~HttpClientTest() override { platform::Engine::reset(); }

  devtest::TempFolder root, replies;
  std::optional<devtest::DevServer> server;
};

// The query string must reach the server unchanged, and the log shows it split from the path at
// the question mark.
TEST_F(HttpClientTest, GetSyncReturnsTheWholeBody) {
  auto reply = HttpClient::getSync(server->url("/versionEvent/comparision?packageNo=1000&versionNo=1.0.0&channelId=0"), 2000ms);
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, R"({"code":0,"msg":"ok"})");
  auto log = server->requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].path, "/versionEvent/comparision");
  EXPECT_EQ(log[0].query, "packageNo=1000&versionNo=1.0.0&channelId=0");
}

// Three kinds of failure are kept apart. An answer with an error status is HttpError with the
// status line as its text, a connection closed without an answer is ConnectionFailure, and an
// address that is malformed or not for HTTP throws instead of returning a reply.
TEST_F(HttpClientTest, GetSyncFailures) {
  // Without a count the fault is not tied to a number of requests.
  server->setFaults(R"({"/flaky": {"refuse": true}})");
  auto missing = HttpClient::getSync(server->url("/nothing"), 2000ms);
  EXPECT_EQ(missing.result, WebResult::HttpError);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.error, "HTTP/1.1 404 Not Found");
  auto dropped = HttpClient::getSync(server->url("/flaky"), 2000ms);
  EXPECT_EQ(dropped.result, WebResult::ConnectionFailure);
  EXPECT_FALSE(dropped.error.empty());
  EXPECT_THROW(HttpClient::getSync("not an address", 2000ms), platform::InvalidAddress);
  EXPECT_THROW(HttpClient::getSync("file:///etc/hostname", 2000ms), platform::InvalidAddress);
}

TEST_F(HttpClientTest, GetSyncGivesUpAfterItsTimeOut) {
  // The endpoint answers after 6 s; the caller waits 500 ms, plus a margin for slow builds.
  server->setFaults(R"({"/versionEvent/comparision": {"delayMs": 6000}})");
  auto started = std::chrono::steady_clock::now();
  auto reply = HttpClient::getSync(server->url("/versionEvent/comparision"), 500ms);
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(reply.result, WebResult::ConnectionFailure);
  // The lower bound allows 10 ms for timer rounding. The upper one stays well below the 6 s delay,
  // so waiting for the answer would fail the test.
  EXPECT_GE(took, 490ms);
  EXPECT_LT(took, 2500ms);
}

TEST_F(HttpClientTest, PostJsonSendsTheBodyAndDeliversTheReplyOnTheFrameThread) {
  platform::FrameLoop loop{std::make_shared<platform::ManualClock>()};
  std::string reply;
  // Doubles as the flag of the loop below: the callback replaces InProgress with the final result.
  WebResult result = WebResult::InProgress;
  auto request = HttpClient::postJsonAsync(server->url("/privacy"), R"({"package_no":1000})", 3000ms,
                                           [&](WebRequest& done) {
                                             result = done.result();
                                             reply = done.text();
                                           });
  auto deadline = std::chrono::steady_clock::now() + 10s;
  // The callback is delivered by stepping the frame loop, so the test has to keep stepping. The 10
  // s limit turns a lost reply into a failed expectation instead of a hang.
  while (result == WebResult::InProgress && std::chrono::steady_clock::now() < deadline) {
    loop.step();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(result, WebResult::Success);
  EXPECT_EQ(reply, R"({"code":0,"data":{"title":"T","content":"C"}})");
  auto log = server->requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].body, R"({"package_no":1000})");
  EXPECT_EQ(log[0].contentType, "application/json");
}

TEST_F(HttpClientTest, PostJsonTimesOutAndARetryCanSucceed) {
  // Only the first POST stalls: the caller's retry gets the reply.
  server->setFaults(R"({"/privacy": {"delayMs": 5000, "count": 1}})");
  // The 300 ms limit runs out long before the 5000 ms delay. No callback is given, and the test
  // blocks on the request itself instead of stepping a loop.
  auto first = HttpClient::postJsonAsync(server->url("/privacy"), "{}", 300ms, nullptr);
  ASSERT_TRUE(first->waitFor(10s));
  EXPECT_EQ(first->result(), WebResult::ConnectionFailure);
  // The single turn of the fault was used up by the first POST, so this one is answered without
  // delay.
  auto second = HttpClient::postJsonAsync(server->url("/privacy"), "{}", 3000ms, nullptr);
  ASSERT_TRUE(second->waitFor(10s));
  EXPECT_EQ(second->result(), WebResult::Success);
  // The abandoned request counts too, since it had reached the server before the caller gave up.
  EXPECT_EQ(server->requestCount("/privacy"), 2u);
}

}  // namespace
