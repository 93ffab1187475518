// The devserver as tests and the demo use it: files, reply files, faults, log, clean stop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "platform_net/DevServerFixture.h"

namespace {

// Talks to the server directly, so a test sees the plain status, headers and body, or an empty
// result when no answer came.
httplib::Client clientOf(const devtest::DevServer& server) {
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(10);
  return client;
}

TEST(DevServerTest, ServesFilesAndRepliesAndStopsCleanly) {
  devtest::TempFolder root, replies, outside;
  // The length is given because the literal begins with a zero byte, which would otherwise end the
  // string at once. Three single bytes and the six characters of " bytes" make 9.
  root.write("Bundles/Android/ui_main.3f2a.ab", std::string("\0\x01\xff bytes", 9));
  outside.write("secret.txt", "no");
  // The reply file is named after the request path with its inner slash turned into an underscore,
  // and the query plays no part in the choice.
  replies.write("versionEvent_comparision.json", R"({"code":0})");
  devtest::DevServer server({.root = root.path(), .replies = replies.path(), .log = root.path() / "requests.log"});
  auto client = clientOf(server);

  auto bundle = client.Get("/Bundles/Android/ui_main.3f2a.ab");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->status, 200);
  EXPECT_EQ(bundle->body, std::string("\0\x01\xff bytes", 9));
  EXPECT_EQ(bundle->get_header_value("Content-Type"), "application/octet-stream");

  auto version = client.Get("/versionEvent/comparision?packageNo=1&versionNo=1.0&channelId=0");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->body, R"({"code":0})");
  EXPECT_EQ(version->get_header_value("Content-Type"), "application/json");

  // Nothing outside the root, no folder listings.
  const std::string escape = "/../" + outside.path().filename().string() + "/secret.txt";
  // Both folders lie side by side under the system's temporary folder, so the first path would
  // reach the other one's file if ".." were followed.
  for (const std::string& path : {escape, std::string("/Bundles"), std::string("/Bundles/")}) {
    auto reply = client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
  }
  EXPECT_EQ(server.requestCount("/Bundles/Android/ui_main.3f2a.ab"), 1u);
  // The count above needs a live server, whereas the log file is read after the process has ended.
  EXPECT_EQ(server.stop(), 0);

  std::ifstream log(root.path() / "requests.log");
  std::string first;
  std::getline(log, first);
  EXPECT_EQ(first, "GET /Bundles/Android/ui_main.3f2a.ab 200");
}

TEST(DevServerTest, FaultsMatchExactBeforePrefixAndCountDown) {
  devtest::TempFolder root, config;
  root.write("Bundles/a.ab", "aaaa");
  root.write("Bundles/b.ab", "bbbb");
  auto faults = config.write("faults.json", R"({
    "/Bundles/*": {"status": 503, "count": 2},
    "/Bundles/b.ab": {"status": 404}
  })");
  devtest::DevServer server({.root = root.path(), .faults = faults});
  auto client = clientOf(server);
  std::vector<int> statuses;
  for (const char* path : {"/Bundles/a.ab", "/Bundles/b.ab", "/Bundles/a.ab", "/Bundles/a.ab"})
    statuses.push_back(client.Get(path)->status);
  // The first a.ab uses one of the prefix fault's two turns. b.ab has its own entry and takes no
  // turn, so the second a.ab still gets 503 and the third is served.
  EXPECT_EQ(statuses, (std::vector<int>{503, 404, 503, 200}));

  // Emptying the log leaves just the next two requests in it, so the indexes below are fixed.
  server.clearRequests();
  server.setFaults(R"({"/Bundles/a.ab": {"refuse": true, "count": 1}})");
  EXPECT_FALSE(client.Get("/Bundles/a.ab"));  // closed without an answer
  EXPECT_EQ(client.Get("/Bundles/a.ab")->status, 200);
  auto log = server.requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].status, 0);
  EXPECT_EQ(log[0].fault, "refuse");
  EXPECT_EQ(log[1].status, 200);
  EXPECT_THROW(server.setFaults("not json"), std::runtime_error);
}

}  // namespace
