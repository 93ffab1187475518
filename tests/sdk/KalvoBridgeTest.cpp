// The Kalvo bridge against the stand-in SDK in a real Java VM: the initialisation and its three
// follow-up calls, every way the SDK can answer it, the login outcomes (the token never in the
// log), login messages before any login, role data and payment passed through unchanged.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/java/EngineMessages.h"
#include "platform/json/Json.h"
#include "sdk/KalvoSDK_NativeAPI.h"
#include "sdk/SdkFixture.h"

namespace sdk_test {
namespace {

using platform::LogLevel;
using Strings = std::vector<std::string>;

constexpr const char* kStubToken = "KT-5d41402abc4b2a76b9719d911017c592";

// Helpers for tests that begin after the initialisation. login() goes through
// KalvoSDK_NativeAPI::self, so initialised() has to be called before it.
class KalvoTest : public JavaSdkTest {
 protected:
  // OnCreate, and the frame that delivers the SDK's onInitComplete.
  platform::Task<> initialised() {
    platform::Task<> created = KalvoSDK_NativeAPI::OnCreate();
    frame();
    EXPECT_TRUE(created.isDone());
    // Only the recorded calls are cleared. The log keeps its lines, which is why a later test
    // still finds the onInitComplete line among its own.
    stub().reset();  // the calls of the initialisation are checked elsewhere
    return created;
  }
  // A login whose outcome the stand-in sends at once.
  KalvoSDK_NativeAPI::LoginResult login() {
    platform::Task<KalvoSDK_NativeAPI::LoginResult> pending = KalvoSDK_NativeAPI::self->OnLogin();
    // The answer is sent within the call and arrives with the next frame, so three frames leave
    // some room. A login still open after them fails the test.
    EXPECT_TRUE(framesUntil([&] { return pending.isDone(); }, 3));
    return pending.result();
  }
  // Searches the messages of all levels for a piece of text, so a token that leaks into a warning
  // is found as well as one in an ordinary line.
  bool anyLineHolds(const std::string& text) const {
    for (const auto& message : allMessages()) {
      if (message.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// Takes the initialisation apart: first what OnCreate does before it returns, then what the SDK's
// answer sets off one frame later.
TEST_F(KalvoTest, InitialisationCallsIntSdkAndOnInitCompleteMakesThreeCallsInOrder) {
  platform::Task<> created = KalvoSDK_NativeAPI::OnCreate();
  // Within the call: the listener object and "intSDK"; the answer waits for the next frame.
  ASSERT_NE(KalvoSDK_NativeAPI::self, nullptr);
  platform::SceneObject* object = platform::SceneObject::find("KalvoSDKObj");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->isPersistent());
  EXPECT_NE(object->getComponent<KalvoNativeListener>(), nullptr);
  EXPECT_EQ(stub().calls(), Strings{"DabroSDK.intSDK()"});
  EXPECT_FALSE(created.isDone());

  frame();
  EXPECT_TRUE(created.isDone());
  EXPECT_FALSE(created.isFaulted());
  // The record was not cleared since OnCreate, so intSDK is still its first entry and the three
  // follow-up calls come after it in this fixed order.
  EXPECT_EQ(stub().calls(), (Strings{"DabroSDK.intSDK()", "DabroSDK.setLogoutListener()",
                                     "DabroSDK.showIconAfterLogin(true)", "DabroSDK.setInitLocation(1)"}));
  EXPECT_EQ(lines(LogLevel::Log, "Kalvo"),
            (Strings{"KalvoSDK_NativeAPI: OnInit", "KalvoAndroidListener-onInitComplete: {\"code\":0}"}));

  // A repeated completion repeats the three calls.
  stub().reset();
  // The text is not JSON, yet the follow-up calls are made: the handler acts on the message's
  // arrival and not on its content.
  platform::EngineMessages::send("KalvoSDKObj", "onInitComplete", "again");
  frame();
  EXPECT_EQ(stub().calls(), (Strings{"DabroSDK.setLogoutListener()", "DabroSDK.showIconAfterLogin(true)",
                                     "DabroSDK.setInitLocation(1)"}));
}

// Three endings: a late answer completes the task, a missing one leaves it waiting, and an
// exception in the Java call makes it fail.
TEST_F(KalvoTest, InitialisationEndsAsTheSdkAnswers) {
  struct Case {
    const char* mode;
    bool completes;
    const char* failure;  // within the task's error, when it fails
  };
  // `completes` is not read for the failing mode, because a case with a failure text leaves the
  // loop body before that check.
  const Case cases[] = {
      {"after:40", true, nullptr},  // from the stand-in's timer thread
      {"never", false, nullptr},
      {"fail", true, "DabroSDK.intSDK failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case needs its own start. Tearing down before setting up matches the SetUp the
    // framework has already done.
    TearDown();
    SetUp();
    stub().set(std::string("kalvo.init=") + c.mode);
    platform::Task<> created = KalvoSDK_NativeAPI::OnCreate();
    if (c.failure != nullptr) {
      // The exception comes out of the call itself, so the task has failed before any frame runs.
      ASSERT_TRUE(created.isFaulted());
      try {
        created.result();
        FAIL() << "no error";
      } catch (const platform::JavaError& error) {
        EXPECT_NE(std::string(error.what()).find("java.lang.IllegalStateException"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.failure), std::string::npos) << error.what();
      }
      continue;
    }
    if (c.completes) {
      // The answer depends on a timer and not on a number of frames, so this uses waitUntil where
      // other tests count frames.
      ASSERT_TRUE(waitUntil([&] { return created.isDone(); }));
      // Four calls are intSDK and its three follow-ups.
      EXPECT_EQ(stub().calls().size(), 4u);
    } else {
      // The task must still be open after 30 frames; it is neither completed nor failed by the
      // silence.
      EXPECT_FALSE(framesUntil([&] { return created.isDone(); }, 30));
      EXPECT_EQ(stub().calls(), Strings{"DabroSDK.intSDK()"});
    }
  }
}

// Runs one login per answer and checks the result, the SDK call and the log together. Only status
// 2000 with account data succeeds; other answers give an error text and leave umid and token
// empty.
TEST_F(KalvoTest, LoginOutcomes) {
  struct Case {
    const char* setting;
    bool success;
    std::optional<std::string> umid;
    std::optional<std::string> token;
    std::optional<std::string> errorMsg;
    // The lines expected from CallLoginDialog. A success writes none, and neither does an unknown
    // status such as 1999, whose code appears only in errorMsg.
    Strings callLoginLines;
  };
  const std::string failed = "CallLoginDialog: 登录失败";
  // The loginStatus cases vary the code alone, while the loginText cases replace the whole
  // message, to cover text that is not JSON, an array, and an object whose loginInfo is missing or
  // null.
  const Case cases[] = {
      {"kalvo.loginStatus=2000", true, "kalvo-umid-0001", kStubToken, std::nullopt, {}},
      {"kalvo.loginStatus=2001", false, std::nullopt, std::nullopt, "登录失败", {failed}},
      {"kalvo.loginStatus=2002", false, std::nullopt, std::nullopt, "取消登录", {"CallLoginDialog: 取消登录"}},
      {"kalvo.loginStatus=2003", false, std::nullopt, std::nullopt, "切换/重新登录",
       {"CallLoginDialog: 切换/重新登录"}},
      {"kalvo.loginStatus=1999", false, std::nullopt, std::nullopt, "code: 1999", {}},
      // Mended: a message that is no JSON object, or a success without its account, is a failed login.
      {"kalvo.loginText=status=2000&token=KT-not-json-secret", false, std::nullopt, std::nullopt, "登录失败", {failed}},
      {"kalvo.loginText=[2000]", false, std::nullopt, std::nullopt, "登录失败", {failed}},
      {"kalvo.loginText={\"status\":2000}", false, std::nullopt, std::nullopt, "登录失败", {failed}},
      {"kalvo.loginText={\"status\":2000,\"loginInfo\":null}", false, std::nullopt, std::nullopt, "登录失败", {failed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    TearDown();
    SetUp();
    initialised();
    stub().set(c.setting);
    const KalvoSDK_NativeAPI::LoginResult result = login();
    // The calls of the initialisation were cleared by initialised(), so the dialog must be the
    // only one left.
    EXPECT_EQ(stub().calls(), Strings{"DabroSDK.openLoginDialog()"});
    EXPECT_EQ(result.success, c.success);
    EXPECT_EQ(result.umid, c.umid);
    EXPECT_EQ(result.token, c.token);
    EXPECT_EQ(result.errorMsg, c.errorMsg);
    EXPECT_EQ(lines(LogLevel::Log, "CallLoginDialog"), c.callLoginLines);
    // The listener writes its own line for each answer, even one it cannot parse.
    EXPECT_EQ(lines(LogLevel::Log, "KalvoAndroidListener-onLoginDialogCallback: ").size(), 1u);
    EXPECT_FALSE(anyLineHolds(kStubToken));
    // Text that is not JSON may still contain a token, so the masking must not depend on the
    // message being readable.
    EXPECT_FALSE(anyLineHolds("not-json-secret"));
  }
}

// The real token goes to the caller, while the log gets a masked copy. Longer tokens keep two
// characters at each end: KT-0123456789 becomes KT***89, and abcd becomes *** alone. The other
// members of the message stay as they were.
TEST_F(KalvoTest, TheLoginLineMasksTheToken) {
  initialised();
  stub().set("kalvo.token=abcd");  // four characters or fewer: masked whole
  login();
  stub().set("kalvo.token=KT-0123456789");
  login();
  EXPECT_EQ(lines(LogLevel::Log, "KalvoAndroidListener-onLoginDialogCallback: "),
            (Strings{"KalvoAndroidListener-onLoginDialogCallback: {\"status\":2000,\"loginInfo\":{\"umid\":"
                     "\"kalvo-umid-0001\",\"userName\":\"stand-in\",\"nickName\":\"Stand-in player\",\"token\":\"***\"}}",
                     "KalvoAndroidListener-onLoginDialogCallback: {\"status\":2000,\"loginInfo\":{\"umid\":"
                     "\"kalvo-umid-0001\",\"userName\":\"stand-in\",\"nickName\":\"Stand-in player\",\"token\":"
                     "\"KT***89\"}}"}));
}

TEST_F(KalvoTest, LoginMessagesOutsideAPendingLoginCompleteNothing) {
  initialised();
  const std::string success = R"({"status":2000,"loginInfo":{"umid":"u1","token":"t-0123456789"}})";
  // Before any login: nothing to complete; the failure still writes its line.
  platform::EngineMessages::send("KalvoSDKObj", "onLoginDialogCallback", success);
  // Both messages arrive in the frame below. The success leaves no CallLoginDialog line, so the
  // one line found comes from this failure.
  platform::EngineMessages::send("KalvoSDKObj", "onLoginDialogCallback", R"({"status":2001})");
  frame();
  EXPECT_EQ(lines(LogLevel::Log, "CallLoginDialog"), Strings{"CallLoginDialog: 登录失败"});

  stub().set("kalvo.login=never");
  platform::Task<KalvoSDK_NativeAPI::LoginResult> first = KalvoSDK_NativeAPI::self->OnLogin();
  platform::Task<KalvoSDK_NativeAPI::LoginResult> second = KalvoSDK_NativeAPI::self->OnLogin();  // replaces the first
  frame();
  EXPECT_FALSE(second.isDone());

  // Both messages arrive in the same frame, in this order. The cancellation ends the second login,
  // so the success after it finds nothing pending and cannot change the result.
  platform::EngineMessages::send("KalvoSDKObj", "onLoginDialogCallback", R"({"status":2002})");
  platform::EngineMessages::send("KalvoSDKObj", "onLoginDialogCallback", success);  // too late for it
  frame();
  ASSERT_TRUE(second.isDone());
  EXPECT_FALSE(second.result().success);
  EXPECT_EQ(second.result().errorMsg, "取消登录");
  // The replaced login is never completed, not even by the answer that ended its successor, so
  // code that waits on it would keep waiting.
  EXPECT_FALSE(first.isDone());
  // Replacing a pending login does not hold back the SDK call: the dialog was opened twice.
  EXPECT_EQ(stub().calls(), (Strings{"DabroSDK.openLoginDialog()", "DabroSDK.openLoginDialog()"}));
}

TEST_F(KalvoTest, RoleDataAndPaymentPassThroughUnchangedAndTheAnswersAreOnlyLogged) {
  initialised();
  // The line break and the non-Latin text would show any reformatting or loss of characters on the
  // way.
  const std::string role = "{\"roleId\":\"7\",\n \"roleName\":\"勇者\"}";
  const std::string order = platform::toJson(KalvoNativeListener::OrderInfo{});
  KalvoSDK_NativeAPI::self->OnSubmitGameRoleData(role);
  KalvoSDK_NativeAPI::self->OnPay(order);
  EXPECT_EQ(stub().calls(), (Strings{"DabroSDK.submitGameRoleData({\"roleId\":\"7\",\\n \"roleName\":\"勇者\"})",
                                     "DabroSDK.openPaymentDialog(" + order + ")"}));
  frame();
  // The first line is left over from initialised(). Payment gives two answers, so three new lines
  // follow from two calls.
  EXPECT_EQ(lines(LogLevel::Log, "KalvoAndroidListener-"),
            (Strings{"KalvoAndroidListener-onInitComplete: {\"code\":0}",
                     "KalvoAndroidListener-onSubmitGameRoleResult: {\"code\":0}",
                     "KalvoAndroidListener-onPaymentCallback: {\"code\":0}",
                     "KalvoAndroidListener-onServerPayCallback: {\"code\":0}"}));
  platform::EngineMessages::send("KalvoSDKObj", "onExitCallback", "{}");
  frame();
  EXPECT_EQ(lines(LogLevel::Log, "KalvoAndroidListener-onExitCallback: "),
            Strings{"KalvoAndroidListener-onExitCallback: {}"});
  // Still the two calls made above: neither the answers nor the exit message led to another call
  // into the SDK.
  EXPECT_EQ(stub().calls().size(), 2u);
}

TEST_F(KalvoTest, ANewOrderHoldsItsInitialValues) {
  // Goes through the written JSON and back, so the test checks what would be sent and not just the
  // fields in memory.
  const boost::json::value order = platform::parseJson(platform::toJson(KalvoNativeListener::OrderInfo{}));
  const boost::json::value expected = platform::parseJson(
      R"({"cpSign":null,"money":0,"productId":"1","productName":null,"body":null,"transNo":null,"ext":"",
          "zoneId":"1","zoneName":"001","roleId":"1","roleName":"001"})");
  ASSERT_TRUE(order.is_object());
  std::vector<std::string> keys;
  for (const auto& member : order.as_object()) keys.emplace_back(member.key());
  // The member order is checked here because the loop below looks members up by key and would
  // notice neither a changed order nor an extra member.
  EXPECT_EQ(keys, (Strings{"cpSign", "money", "productId", "productName", "body", "transNo", "ext", "zoneId",
                           "zoneName", "roleId", "roleName"}));
  for (const auto& member : expected.as_object()) {
    SCOPED_TRACE(std::string(member.key()));
    const boost::json::value& actual = order.at(member.key());
    // boost::json treats an integer 0 and a double 0.0 as different values, so numbers are
    // compared as doubles. Other kinds must match exactly, which keeps null apart from an empty
    // string.
    if (member.value().is_number()) {
      EXPECT_EQ(actual.to_number<double>(), member.value().to_number<double>());
    } else {
      EXPECT_EQ(actual, member.value());
    }
  }
}

}  // namespace
}  // namespace sdk_test
