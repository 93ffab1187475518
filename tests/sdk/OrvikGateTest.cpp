// The Orvik bridge and its privacy agreement gate against a real devserver and the stand-in
// SDK in a real Java VM: a stored acceptance, the request and the dialog, acceptance and
// refusal, replies the gate cannot use, the retries against a stalled or failing endpoint, the
// SDK's initialisation answers and a package file that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Preferences.h"
#include "platform/java/EngineMessages.h"
#include "sdk/OrvikJuHeNativeSDK.h"
#include "sdk/SdkFixture.h"

// Forwards its arguments unchanged to HttpPostAsync, so a case can choose the body and the retry
// count itself instead of going through the gate.
struct OrvikJuHeNativeSDKTestAccess {
  static platform::Task<std::string> HttpPostAsync(std::string url, std::string body, std::int32_t times) {
    return OrvikJuHeNativeSDK::HttpPostAsync(std::move(url), std::move(body), times);
  }
};

namespace sdk_test {
namespace {

using platform::LogLevel;
using Strings = std::vector<std::string>;

// A reply the gate accepts: a numeric code of 0 and a data object with title and content. The log
// checks compare this text as a whole, so any change to it shows there too.
constexpr const char* kAgreement =
    R"({"code":0,"msg":"ok","data":{"title":"用户协议与隐私政策","content":"请阅读并同意。","usercontent":"-"}})";
const Strings kSdkCalls{"OrvikSDK.setListenerObject(OrvikJuHeSDKObj)", "OrvikSDK.init()"};

class OrvikTest : public JavaSdkTest {
 protected:
  // The server goes first, while the folder it serves from and the engine are still there.
  // Resetting an empty optional does nothing, so cases may call TearDown by hand between passes
  // and gtest may call it again at the end.
  void TearDown() override {
    server.reset();
    JavaSdkTest::TearDown();
  }
  // A devserver answering the privacy request with `reply`, the package (id 1000) pointing at
  // it, and the privacy dialog.
  void serve(const std::string& reply, const std::optional<std::string>& faults = std::nullopt) {
    // An earlier server is stopped before privacyReplies rewrites the reply file. The emplace
    // alone would come too late, since its arguments are evaluated before it destroys the old
    // value.
    server.reset();
    server.emplace(devtest::DevServerOptions{.root = folder.path(), .replies = privacyReplies(folder, reply)});
    if (faults) server->setFaults(*faults);
    // The package can be written only once the server runs, because its base URL goes into the
    // file.
    writePackage(1000, server->baseUrl());
    privacyDialog();
  }
  // A hidden or missing dialog counts as a different title, so this can be polled from the first
  // frame on.
  bool dialogShows(const std::string& title) {
    auto shown = shownDialog();
    return shown && shown->title == title;
  }
  // The ASSERT leaves this helper only; the calling case goes on with its own checks after a
  // failure here.
  void expectErrorDialog() {
    auto shown = shownDialog();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "隐私协议");
    EXPECT_EQ(shown->content, "获取协议内容失败！");
    EXPECT_EQ(shown->buttons, Strings{"确定"});
  }
  static bool sdkObjectExists() { return platform::SceneObject::find("OrvikJuHeSDKObj") != nullptr; }

  std::optional<devtest::DevServer> server;
};

// The gate looks for the key and not at its value: a stored 0 lets the SDK start just as a stored
// 1 does, with no request counted.
TEST_F(OrvikTest, AStoredAcceptanceOfThisPackagePassesWithoutRequestWhateverItsValue) {
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    // Each pass gets a fresh engine, bridge and log by running the fixture's own steps again;
    // otherwise the calls and log lines of the first pass would be counted in the second.
    TearDown();
    SetUp();
    serve(kAgreement);
    platform::Preferences::setInt("UserAcceptPrivacy_1000", stored);
    platform::Task<> created = OrvikJuHeNativeSDK::OnCraete();
    // Within the call: the listener object, setListener before init.
    ASSERT_TRUE(sdkObjectExists());
    EXPECT_TRUE(platform::SceneObject::find("OrvikJuHeSDKObj")->isPersistent());
    EXPECT_EQ(stub().calls(), kSdkCalls);
    EXPECT_FALSE(created.isDone());
    // The stand-in answered inside init(); the answer is queued, and the callback set after
    // init() still receives it.
    frame();
    EXPECT_TRUE(created.isDone());
    EXPECT_EQ(lines(LogLevel::Log, "OrvikGameJuHeNativeListener"), Strings{"OrvikGameJuHeNativeListener -> onInitSuccess"});
    EXPECT_EQ(server->requestCount("/privacy"), 0u);
    EXPECT_FALSE(shownDialog());
  }
}

TEST_F(OrvikTest, AKeyOfAnotherPackageDoesNotCountAndAcceptingStoresTheKeyThenStartsTheSdk) {
  serve(kAgreement);
  // The package id is part of the key. With id 1000 in the package, the gate looks for
  // UserAcceptPrivacy_1000, so this entry must not spare the user the dialog.
  platform::Preferences::setInt("UserAcceptPrivacy_999", 1);
  platform::Task<> created = OrvikJuHeNativeSDK::OnCraete();
  // The reply comes over a real connection, so the wait is bounded by real time and not by a
  // number of frames.
  ASSERT_TRUE(waitUntil([&] { return shownDialog().has_value(); }));

  const auto requests = server->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/privacy");
  EXPECT_EQ(requests[0].body, R"({"package_no":1000})");
  EXPECT_EQ(requests[0].contentType, "application/json");
  const Shown shown = *shownDialog();
  EXPECT_EQ(shown.title, "用户协议与隐私政策");
  EXPECT_EQ(shown.content, "请阅读并同意。");
  EXPECT_EQ(shown.buttons, (Strings{"同意", "拒绝"}));
  EXPECT_EQ(lines(LogLevel::Log, "[Web]Post=>"), Strings{"[Web]Post=>" + server->url("/privacy") + "\n{\"package_no\":1000}"});
  EXPECT_EQ(lines(LogLevel::Log, "Response: "), Strings{std::string("Response: ") + kAgreement});
  EXPECT_EQ(lines(LogLevel::Log, "PrivacyAgreementDataStr = "), Strings{std::string("PrivacyAgreementDataStr = ") + kAgreement});
  // While the user has not answered, the SDK must not be touched at all: no call and no listener
  // object.
  EXPECT_TRUE(stub().calls().empty());
  EXPECT_FALSE(sdkObjectExists());

  ASSERT_TRUE(press("同意"));
  frame();
  EXPECT_FALSE(shownDialog());
  EXPECT_TRUE(platform::Preferences::hasKey("UserAcceptPrivacy_1000"));
  // The fallback of -1 keeps a missing entry apart from the stored 1.
  EXPECT_EQ(platform::Preferences::getInt("UserAcceptPrivacy_1000", -1), 1);
  EXPECT_TRUE(sdkObjectExists());
  EXPECT_EQ(stub().calls(), kSdkCalls);
  // No network is involved after the acceptance, so a few frames are enough for the queued init
  // answer to end the task.
  ASSERT_TRUE(framesUntil([&] { return created.isDone(); }, 3));
  EXPECT_FALSE(created.isFaulted());
}

TEST_F(OrvikTest, ARefusalShowsTheErrorDialogWhoseButtonQuitsAndStoresNothing) {
  serve(kAgreement);
  platform::Task<> created = OrvikJuHeNativeSDK::OnCraete();
  ASSERT_TRUE(waitUntil([&] { return dialogShows("用户协议与隐私政策"); }));
  ASSERT_TRUE(press("拒绝"));
  frame();
  expectErrorDialog();
  // The task ends when the error dialog appears; it does not wait for the button to be pressed.
  EXPECT_TRUE(created.isDone());
  EXPECT_FALSE(platform::Preferences::hasKey("UserAcceptPrivacy_1000"));
  EXPECT_FALSE(sdkObjectExists());
  EXPECT_TRUE(stub().calls().empty());

  EXPECT_FALSE(platform::Application::quitRequested());
  ASSERT_TRUE(press("确定"));
  // Checked with no frame in between: the quit request and the hiding of the dialog both happen
  // within the click.
  EXPECT_TRUE(platform::Application::quitRequested());
  EXPECT_FALSE(shownDialog());
}

TEST_F(OrvikTest, RepliesTheGateCannotUseShowTheErrorDialogAndNeverTheAgreement) {
  // Each reply fails on one point: a code other than 0, text that is no JSON, data missing, data
  // null, the code as a string instead of a number, and an array where an object is expected.
  const char* replies[] = {
      R"({"code":1,"msg":"no agreement","data":{"title":"T","content":"C"}})",
      "<html><body>502 Bad Gateway</body></html>",
      R"({"code":0,"msg":"ok"})",
      R"({"code":0,"data":null})",
      R"({"code":"0","data":{"title":"T","content":"C"}})",
      R"([{"code":0}])",
  };
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    TearDown();
    SetUp();
    serve(reply);
    platform::Task<> created = OrvikJuHeNativeSDK::OnCraete();
    ASSERT_TRUE(waitUntil([&] { return shownDialog().has_value(); }));
    expectErrorDialog();
    EXPECT_TRUE(created.isDone());
    // The reply was received and logged, so the request itself counts as a success. That is why no
    // retry follows: the server sees one request, and the refusal comes from reading the text.
    EXPECT_EQ(lines(LogLevel::Log, "PrivacyAgreementDataStr = "), Strings{std::string("PrivacyAgreementDataStr = ") + reply});
    EXPECT_TRUE(lines(LogLevel::Log, "HttpRequestTimes").empty());
    EXPECT_EQ(server->requestCount("/privacy"), 1u);
    EXPECT_FALSE(sdkObjectExists());
  }
}

TEST_F(OrvikTest, AStalledEndpointGetsElevenAttemptsThenTheTwoErrorLinesAndTheErrorDialog) {
  // The delay of 60 s is far beyond the time one attempt waits, so no attempt gets its answer.
  serve(kAgreement, R"({"/privacy": {"delayMs": 60000}})");
  platform::Task<> created = OrvikJuHeNativeSDK::OnCraete();
  // Eleven attempts of 3 s each.
  ASSERT_TRUE(waitUntil([&] { return shownDialog().has_value(); }, std::chrono::seconds(150)));
  expectErrorDialog();
  EXPECT_TRUE(created.isDone());
  EXPECT_EQ(lines(LogLevel::Log, "[Web]Post=>").size(), 11u);
  // The line belongs to the retries, not to the first attempt: 9 down to 0 makes ten retries, and
  // with the first attempt eleven posts.
  EXPECT_EQ(lines(LogLevel::Log, "HttpRequestTimes = "),
            (Strings{"HttpRequestTimes = 9", "HttpRequestTimes = 8", "HttpRequestTimes = 7", "HttpRequestTimes = 6",
                     "HttpRequestTimes = 5", "HttpRequestTimes = 4", "HttpRequestTimes = 3", "HttpRequestTimes = 2",
                     "HttpRequestTimes = 1", "HttpRequestTimes = 0"}));
  const Strings errors = lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  // The first line is only required to have some text; the second is fixed and names the URL.
  EXPECT_FALSE(errors[0].empty());
  EXPECT_EQ(errors[1], "调用接口返回错误:[" + server->url("/privacy") + "]");
  EXPECT_TRUE(lines(LogLevel::Log, "PrivacyAgreementDataStr").empty());
  EXPECT_EQ(server->requestCount("/privacy"), 11u);
}

TEST_F(OrvikTest, AnHttpErrorStatusIsAFailedAttemptRetriedAtOnce) {
  // The fault covers the first two requests. The third gets the agreement, so two retries are
  // logged (9 and 8), the count never runs out and no error line is written.
  serve(kAgreement, R"({"/privacy": {"status": 500, "count": 2}})");
  // The returned task is dropped here; the gate carries on without anyone holding it.
  OrvikJuHeNativeSDK::OnCraete();
  ASSERT_TRUE(waitUntil([&] { return dialogShows("用户协议与隐私政策"); }));
  EXPECT_EQ(server->requestCount("/privacy"), 3u);
  EXPECT_EQ(lines(LogLevel::Log, "HttpRequestTimes = "), (Strings{"HttpRequestTimes = 9", "HttpRequestTimes = 8"}));
  EXPECT_TRUE(lines(LogLevel::Error).empty());
}

TEST_F(OrvikTest, AnEmptyBodyFailsTheRequestAtOnceWithoutSending) {
  serve(kAgreement);
  platform::Task<std::string> posted = OrvikJuHeNativeSDKTestAccess::HttpPostAsync(server->url("/privacy"), "", 10);
  // The fault is there as soon as the call returns, before any frame has run.
  ASSERT_TRUE(posted.isFaulted());
  try {
    posted.result();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "为空串不允许发送！！！");
  }
  // The post line is logged before the body is checked, so it appears even though nothing is sent;
  // with an empty body it ends right after the line break.
  EXPECT_EQ(lines(LogLevel::Log, "[Web]Post=>"), Strings{"[Web]Post=>" + server->url("/privacy") + "\n"});
  frame();
  EXPECT_EQ(server->requestCount("/privacy"), 0u);
  EXPECT_TRUE(lines(LogLevel::Log, "HttpRequestTimes").empty());
}

TEST_F(OrvikTest, AnInitialisationFailureIsLoggedAndEndsTheWaitLikeASuccess) {
  serve(kAgreement);
  platform::Preferences::setInt("UserAcceptPrivacy_1000", 1);
  stub().set("orvik.initResult=failed");
  stub().set("orvik.initError=渠道初始化失败 (-1)");
  platform::Task<> created = OrvikJuHeNativeSDK::OnCraete();
  frame();
  // A failed initialisation is reported through the log alone: the task ends normally and does not
  // fault, so whoever waits on it is not held up.
  EXPECT_TRUE(created.isDone());
  EXPECT_FALSE(created.isFaulted());
  EXPECT_EQ(lines(LogLevel::Error), Strings{"Native Init OrvikSDK Failed: 渠道初始化失败 (-1)"});
  EXPECT_EQ(lines(LogLevel::Log, "OrvikGameJuHeNativeListener"), Strings{"OrvikGameJuHeNativeListener -> onInitFailed"});

  // The listener stays: a repeated failure writes its line again.
  platform::EngineMessages::send("OrvikJuHeSDKObj", "onInitFailed", R"({"errCode":-2,"errMsg":"again"})");
  frame();
  EXPECT_EQ(lines(LogLevel::Error).back(), "Native Init OrvikSDK Failed: again");
}

TEST_F(OrvikTest, APackageFileThatCannotBeReadFailsTheGateWithoutRequest) {
  for (const char* text : {"not json {", ""}) {
    SCOPED_TRACE(text);
    TearDown();
    SetUp();
    // Writes a good package first; the lines below then spoil it, so they have to come after this
    // call.
    serve(kAgreement);
    // One pass deletes the file, the other leaves text in it that does not parse. Both must end
    // the same way, with a single error line.
    if (*text == '\0') {
      std::filesystem::remove(assets() / "PackageInfo.json");
    } else {
      std::ofstream(assets() / "PackageInfo.json", std::ios::trunc) << text;
    }
    platform::Task<> created = OrvikJuHeNativeSDK::OnCraete();
    // One frame is enough, as the gate fails before it gets to the network.
    frame();
    expectErrorDialog();
    EXPECT_TRUE(created.isDone());
    EXPECT_EQ(server->requestCount("/privacy"), 0u);
    EXPECT_EQ(lines(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(stub().calls().empty());
  }
}

TEST_F(OrvikTest, TheGateWaitsForThePrivacyDialogToExist) {
  // Set up by hand because serve() would also create the dialog, whose absence is the point of
  // this case.
  server.emplace(devtest::DevServerOptions{.root = folder.path(), .replies = privacyReplies(folder, kAgreement)});
  writePackage(1000, server->baseUrl());
  OrvikJuHeNativeSDK::OnCraete();
  // Waits for the logged response as well as the request, so that from here on the dialog is the
  // one thing the gate still lacks.
  ASSERT_TRUE(waitUntil([&] { return server->requestCount("/privacy") == 1 && lines(LogLevel::Log, "Response").size() == 1; }));
  // The condition must stay false through all ten frames; the agreement is held back, not dropped
  // or turned into an error.
  EXPECT_FALSE(framesUntil([&] { return shownDialog().has_value(); }, 10));
  privacyDialog();
  frame();
  EXPECT_TRUE(dialogShows("用户协议与隐私政策"));
}

}  // namespace
}  // namespace sdk_test
