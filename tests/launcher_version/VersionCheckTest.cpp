// The launch and version-check procedures against a real devserver: the outcomes of the check
// (passed, store-audit mode, forced update, stop notice, unusable replies, no server), the
// retry of the version request, the package number, the reload of the live configuration, the
// redirect of the download root and the hand-over once the update screen is done.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/base/AppEntry.h"
#include "launcher/base/NativeUpdateUI.h"
#include "launcher/base/PackageInfo.h"
#include "launcher/base/StartBMG.h"
#include "launcher/startup/ProcedureCheckGameVersion.h"
#include "launcher_version/VersionCheckFixture.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/audio/AudioSource.h"

namespace {

using namespace version_test;
using Game::Package::PackageInfo;
using Patchway::Runtime::PatchwaySetting;
using Patchway::Runtime::PatchwayX;
using platform::LogLevel;
using platform::Preferences;

const std::string kRedirect = "已根据Package配置,重定向Patchway的热更地址 ";
const std::string kCheckPath = "/versionEvent/comparision";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string replace(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The normal reply of the sample set with changes to its "data".
std::string okReplyWith(const std::function<void(boost::json::object& data)>& edit) {
  boost::json::value reply = boost::json::parse(readFile(sampleReplies("version-ok") / "versionEvent_comparision.json"));
  edit(reply.as_object()["data"].as_object());
  return boost::json::serialize(reply);
}

class VersionCheck : public VersionCheckTest {
 protected:
  // The update settings' address before any redirect ("root/sub" of the sample asset).
  std::string settingsAddress() {
    const auto* settings = platform::Resources::load<PatchwaySetting>(PatchwaySetting::kAssetName);
    return settings->RootPath + "/" + settings->SubPath;
  }

  // The version requests the server saw (the update flow's requests follow them).
  static std::vector<devtest::RequestRecord> checkRequests(const devtest::DevServer& server) {
    std::vector<devtest::RequestRecord> found;
    for (const auto& request : server.requests())
      if (request.path == kCheckPath) found.push_back(request);
    return found;
  }

  std::string expectedQuery(std::int32_t packageNo) {
    return "packageNo=" + std::to_string(packageNo) + "&versionNo=" + platform::Application::version() + "&channelId=0";
  }

  // The flow was started after the check (on the package's routine host, with the update
  // screen), and its settings step redirected the download root to `newAddress`.
  void expectUpdateFlowStarted(const std::string& oldAddress, const std::string& newAddress) {
    EXPECT_NE(platform::SceneObject::find("[PATCHWAY_COR_SUPPORT]"), nullptr);
    EXPECT_EQ(messageLine(), "正在拉取版本信息");
    EXPECT_EQ(lines(LogLevel::Log, kRedirect), std::vector<std::string>{kRedirect + oldAddress + "===>" + newAddress});
    ASSERT_NE(PatchwayX::Setting(), nullptr);
    EXPECT_EQ(PatchwayX::Setting()->RootPath + "/" + PatchwayX::Setting()->SubPath, newAddress);
  }

  void expectNoUpdateFlow() {
    EXPECT_FALSE(PatchwayX::OnSettingLoaded().hasHandlers());
    EXPECT_EQ(platform::SceneObject::find("[PATCHWAY_COR_SUPPORT]"), nullptr);
    EXPECT_TRUE(lines(LogLevel::Log, kRedirect).empty());
  }

  // The live configuration is the app package's file (written by writePackage).
  void expectPackageConfigLive(const std::string& webServer) {
    const auto& live = Game::AppEntry::PkgConfig();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->WebServer, webServer);
    EXPECT_EQ(downloadAddress(live->PatchDownloadRoot, live->PatchDownloadSub), "http://127.0.0.1:8080/release");
  }
};

// ---- A passed check ------------------------------------------------------------------------

TEST_F(VersionCheck, PassedCheckStoresTheVerdictReloadsTheConfigurationAndStartsTheFlow) {
  enum class Live { Server, Package };
  struct Case {
    const char* name;
    std::string reply;  // {{ORIGIN}} is the server
    bool audit;
    Live live;
    bool noRecord;  // the stored copy is no package record: logged, the package's stays live
  };
  const std::string sample = readFile(sampleReplies("version-ok") / "versionEvent_comparision.json");
  const std::vector<Case> cases{
      {"normal", sample, false, Live::Server, false},
      {"audit", readFile(sampleReplies("version-audit") / "versionEvent_comparision.json"), true, Live::Package, false},
      {"empty content_json", okReplyWith([](auto& data) { data["content_json"] = ""; }), false, Live::Package, false},
      {"content_json not JSON", okReplyWith([](auto& data) { data["content_json"] = "{\"PackageID\":"; }), false,
       Live::Package, true},
      {"content_json an array", okReplyWith([](auto& data) { data["content_json"] = "[1,2]"; }), false,
       Live::Package, true},
  };
  const std::string earlierCopy = R"({"PackageID": 1, "PatchDownloadRoot": "http://earlier"})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshCase();
    devtest::DevServer server({.root = folder.path() / "Assets", .replies = writeReplies(c.reply)});
    writePackage(server.baseUrl());
    Preferences::setString(PackageInfo::kPackageInfoJsonKey, earlierCopy);
    const std::string oldAddress = settingsAddress();
    start();

    const auto requests = checkRequests(server);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, expectedQuery(1000));

    const std::string body = replace(c.reply, "{{ORIGIN}}", server.baseUrl());
    EXPECT_EQ(lines(LogLevel::Log, "audit test: "), std::vector<std::string>{"audit test: " + body});
    EXPECT_EQ(Preferences::getInt(PackageInfo::kAppleAuditKey, -1), c.audit ? 1 : 0);
    const std::string stored = Preferences::getString(PackageInfo::kPackageInfoJsonKey, "<none>");
    if (c.audit) {
      EXPECT_EQ(stored, earlierCopy);
    } else {
      boost::json::value reply = boost::json::parse(body);
      EXPECT_EQ(stored, std::string(reply.at("data").at("content_json").as_string()));
    }

    const auto& live = Game::AppEntry::PkgConfig();
    ASSERT_NE(live, nullptr);
    std::string liveAddress = downloadAddress(live->PatchDownloadRoot, live->PatchDownloadSub);
    if (c.live == Live::Server) {
      EXPECT_EQ(liveAddress, server.baseUrl() + "/release");
      EXPECT_EQ(live->CopyRightTips, "Vexil Sample (server)");
    } else {
      expectPackageConfigLive(server.baseUrl());
    }
    EXPECT_EQ(lines(LogLevel::Error, "The server's package configuration is not a package record").size(),
              c.noRecord ? 1u : 0u);

    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(StartBMG::self->sceneObject()->getComponent<platform::AudioSource>()->isPlaying());
    expectUpdateFlowStarted(oldAddress, liveAddress);
    EXPECT_EQ(currentProcedure(), kCheck);
  }
}

TEST_F(VersionCheck, DataFolderThatCannotBeWrittenEndsInTheQuittingDialogWithTheReason) {
  devtest::DevServer server({.root = folder.path() / "Assets", .replies = sampleReplies("version-ok")});
  writePackage(server.baseUrl());
  // A folder where the preference store belongs: it cannot be opened, as in a read-only data
  // folder (which root, running the tests, could still write).
  fs::create_directories(folder.path() / "data/Preferences.sqlite/inside");
  start();
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(dialog().title->text(), "错误");
  EXPECT_TRUE(dialog().message->text().starts_with("无法写入数据目录: ")) << dialog().message->text();
  EXPECT_EQ(shownButtons(), std::vector<std::string>{"退出"});
  EXPECT_EQ(lines(LogLevel::Error, "ProcedureCheckGameVersion: the verdict cannot be stored: ").size(), 1u);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(currentProcedure(), kCheck);  // the flow does not start
  EXPECT_FALSE(NativeUpdateUI::Instance()->UpdateDown());
}

TEST_F(VersionCheck, HandsOverToTheHotfixLoaderInTheFrameAfterTheUpdateScreenIsDone) {
  // The server's release line has nothing to download, so the flow completes at once.
  devtest::TempFolder root;
  root.write("release/Bundles/Android/PatchManifest.json", R"({"Version":"1.0","Bundles":[]})");
  devtest::DevServer server({.root = root.path(), .replies = sampleReplies("version-ok")});
  writePackage(server.baseUrl());
  start();

  int doneAt = -1;
  int handedOverAt = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int i = 0; handedOverAt < 0 && std::chrono::steady_clock::now() < deadline; ++i) {
    frame();
    if (currentProcedure() == kLoadHotfix) {
      handedOverAt = i;
    } else {
      EXPECT_EQ(currentProcedure(), kCheck);
      if (doneAt < 0 && NativeUpdateUI::Instance()->UpdateDown()) doneAt = i;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ASSERT_GE(doneAt, 0);
  EXPECT_EQ(handedOverAt, doneAt + 1);
  EXPECT_EQ(server.requestCount("/release/Bundles/Android/PatchManifest.json"), 1u);
}

TEST_F(VersionCheck, RedirectRunsAtEveryStartOfTheFlowWithTheSameAddressesTheSecondTime) {
  devtest::DevServer server({.root = folder.path() / "Assets", .replies = sampleReplies("version-ok")});
  writePackage(server.baseUrl());
  const std::string oldAddress = settingsAddress();
  start();
  const std::string newAddress = server.baseUrl() + "/release";
  expectUpdateFlowStarted(oldAddress, newAddress);

  // The server holds no release: the manifest fetch fails and "重试" starts the flow again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!dialogShown() && std::chrono::steady_clock::now() < deadline) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(dialog().message->text(), "拉取清单失败(3)");
  ASSERT_EQ(shownButtons(), std::vector<std::string>{"重试"});
  ASSERT_TRUE(dialog().buttons[0]->click());
  EXPECT_EQ(lines(LogLevel::Log, kRedirect),
            (std::vector<std::string>{kRedirect + oldAddress + "===>" + newAddress,
                                      kRedirect + newAddress + "===>" + newAddress}));
}

TEST_F(VersionCheck, FailedAttemptsAreRetriedAtOnceUntilOneAnswers) {
  devtest::DevServer server({.root = folder.path() / "Assets", .replies = sampleReplies("version-ok")});
  server.setFaults(R"({")" + kCheckPath + R"(": {"status": 500, "count": 3}})");
  writePackage(server.baseUrl());
  start();

  EXPECT_EQ(server.requestCount(kCheckPath), 4u);
  EXPECT_EQ(lines(LogLevel::Log, "HttpGet=>").size(), 4u);
  EXPECT_EQ(lines(LogLevel::Log, "HttpRequestTimes = "),
            (std::vector<std::string>{"HttpRequestTimes = 9", "HttpRequestTimes = 8", "HttpRequestTimes = 7"}));
  EXPECT_TRUE(lines(LogLevel::Error).empty());
  EXPECT_EQ(Preferences::getInt(PackageInfo::kAppleAuditKey, -1), 0);
  EXPECT_FALSE(dialogShown());
}

TEST_F(VersionCheck, PackageNumberAddsTheOrvikChannelTypeOnlyForTheJuHeAggregation) {
  struct Case {
    const char* hotfixInterface;
    std::int32_t packageNo;
  };
  for (const Case c : {Case{"OrvikGameJuHe", 1007}, Case{"JuHe", 1000}, Case{"Orvik", 1000}, Case{"orvikjuhe", 1000},
                       Case{"JuHeOrvik", 1007}}) {
    SCOPED_TRACE(c.hotfixInterface);
    freshCase();
    writeChannelType(7);
    devtest::DevServer server({.root = folder.path() / "Assets", .replies = sampleReplies("version-ok")});
    writePackage(server.baseUrl(), c.hotfixInterface);
    start();
    const auto requests = checkRequests(server);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, expectedQuery(c.packageNo));
  }
}

TEST_F(VersionCheck, SwitchedOffCheckSendsNothingAndKeepsThePackageConfiguration) {
  devtest::DevServer server({.root = folder.path() / "Assets", .replies = sampleReplies("version-ok")});
  writePackage(server.baseUrl());
  const std::string oldAddress = settingsAddress();
  start("Test.VersionCheckDisabled");

  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(lines(LogLevel::Log, "HttpGet=>").empty());
  EXPECT_FALSE(Preferences::hasKey(PackageInfo::kAppleAuditKey));
  EXPECT_FALSE(Preferences::hasKey(PackageInfo::kPackageInfoJsonKey));
  expectPackageConfigLive(server.baseUrl());
  expectUpdateFlowStarted(oldAddress, "http://127.0.0.1:8080/release");
}

// ---- Refused and failed checks -------------------------------------------------------------

TEST_F(VersionCheck, UnusableOrRefusingRepliesShowTheirDialogAndNothingGoesOn) {
  struct Case {
    const char* name;
    std::string reply;  // empty: no server at all (a refused port)
    std::string message;
    std::string button;
    std::string title;
    std::string opens;  // the address "更新" opens; empty: the button quits
    std::size_t attempts;
  };
  const auto sample = [](const char* set) { return readFile(sampleReplies(set) / "versionEvent_comparision.json"); };
  const std::vector<Case> cases{
      {"stop notice", sample("version-stop-notice"), "服务器维护中，请稍后再试。", "退出", "错误", "", 1},
      {"update required", sample("version-update-required"), "当前版本需要更新", "更新", "更新",
       "{{ORIGIN}}/download/vexil-sample.apk", 1},
      {"code not 0", sample("version-code-not-0"), "网络连接失败", "退出", "错误", "", 1},
      {"data missing", sample("version-no-data"), "网络连接失败", "退出", "错误", "", 1},
      {"data null", R"({"code": 0, "msg": "ok", "data": null})", "网络连接失败", "退出", "错误", "", 1},
      {"unreadable", sample("version-unreadable"), "网络连接失败", "退出", "错误", "", 1},
      {"wrong kind", okReplyWith([](auto& data) { data["eventCode"] = "1"; }), "网络连接失败", "退出", "错误", "", 1},
      {"body Empty", "Empty", "网络连接失败", "退出", "错误", "", 1},
      {"no server", "", "网络连接失败", "退出", "错误", "", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshCase();
    RefusedPort refused;
    std::optional<devtest::DevServer> server;
    if (!c.reply.empty()) server.emplace(devtest::DevServerOptions{.root = folder.path() / "Assets", .replies = writeReplies(c.reply)});
    const std::string webServer = server ? server->baseUrl() : refused.url();
    writePackage(webServer);
    start();

    EXPECT_EQ(lines(LogLevel::Log, "HttpGet=>").size(), c.attempts);
    if (server) {
      EXPECT_EQ(server->requestCount(kCheckPath), c.attempts);
    }
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog().title->text(), c.title);
    EXPECT_EQ(dialog().message->text(), c.message);
    EXPECT_EQ(shownButtons(), std::vector<std::string>{c.button});
    EXPECT_EQ(messageLine(), "正在验证版本...");
    EXPECT_FALSE(Preferences::hasKey(PackageInfo::kAppleAuditKey));
    EXPECT_FALSE(Preferences::hasKey(PackageInfo::kPackageInfoJsonKey));
    expectPackageConfigLive(webServer);
    expectNoUpdateFlow();

    ASSERT_TRUE(dialog().buttons[0]->click());
    EXPECT_FALSE(dialogShown());
    if (c.opens.empty()) {
      EXPECT_TRUE(platform::Application::quitRequested());
      EXPECT_TRUE(platform::Application::openedURLs().empty());
    } else {
      EXPECT_FALSE(platform::Application::quitRequested());
      EXPECT_EQ(platform::Application::openedURLs(),
                std::vector<std::string>{replace(c.opens, "{{ORIGIN}}", webServer)});
    }
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(currentProcedure(), kCheck);
    EXPECT_EQ(messageLine(), "正在验证版本...");
    expectNoUpdateFlow();
  }
}

TEST_F(VersionCheck, UnreachableServerIsAskedElevenTimesThenTheErrorThenTheDialog) {
  RefusedPort refused;
  writePackage(refused.url());
  start();

  const std::string url = refused.url() + kCheckPath + "?" + expectedQuery(1000);
  std::vector<std::string> expected;
  for (int left = 9; left >= -1; --left) {
    expected.push_back("HttpGet=>" + url);
    if (left >= 0) expected.push_back("HttpRequestTimes = " + std::to_string(left));
  }
  expected.push_back("<error>");
  std::vector<std::string> seen;
  for (const LogLine& line : logLines()) {
    if (line.level == LogLevel::Error) {
      EXPECT_FALSE(line.message.empty());
      seen.push_back("<error>");
    } else if (line.message.starts_with("HttpGet=>") || line.message.starts_with("HttpRequestTimes")) {
      seen.push_back(line.message);
    }
  }
  EXPECT_EQ(seen, expected);
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(dialog().message->text(), "网络连接失败");
}

TEST_F(VersionCheck, WebServerThatIsNoHttpAddressFailsAtOnceWithoutRetries) {
  for (const std::string webServer : {"ftp://127.0.0.1", "", "127.0.0.1:8080"}) {
    SCOPED_TRACE(webServer);
    freshCase();
    writePackage(webServer);
    start();
    EXPECT_EQ(lines(LogLevel::Log, "HttpGet=>").size(), 1u);
    EXPECT_TRUE(lines(LogLevel::Log, "HttpRequestTimes").empty());
    EXPECT_EQ(lines(LogLevel::Error).size(), 1u);
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog().title->text(), "错误");
    EXPECT_EQ(dialog().message->text(), "网络连接失败");
    EXPECT_EQ(shownButtons(), std::vector<std::string>{"退出"});
    expectNoUpdateFlow();
  }
}

// ---- The version request -------------------------------------------------------------------

TEST_F(VersionCheck, HttpGetGivesTheBodyOrEmptyOnceTheResponseTakesLongerThanTwoSeconds) {
  devtest::TempFolder root;
  root.write("slow.txt", "late");
  devtest::DevServer server({.root = root.path(), .replies = writeReplies("{\"code\": 0}")});
  server.setFaults(R"({"/slow.txt": {"delayMs": 3000}})");
  Game::ProcedureCheckGameVersion procedure;  // no retries left

  EXPECT_EQ(procedure.HttpGet(server.url(kCheckPath)), "{\"code\": 0}");
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(procedure.HttpGet(server.url("/slow.txt")), "Empty");
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(2900));
  EXPECT_EQ(lines(LogLevel::Log, "HttpGet=>"),
            (std::vector<std::string>{"HttpGet=>" + server.url(kCheckPath), "HttpGet=>" + server.url("/slow.txt")}));
  EXPECT_EQ(lines(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(lines(LogLevel::Log, "HttpRequestTimes").empty());
}

}  // namespace
