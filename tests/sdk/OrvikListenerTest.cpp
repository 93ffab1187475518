// The Orvik SDK wrapper's listener base and the bridge's listener, without Java: every message
// reaches its operation, the log lines name the operation only, and the initialisation answers
// reach onInitFunc when it is set.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/java/EngineMessages.h"
#include "sdk/OrvikGameJuHeNativeListener.h"
#include "sdk/SdkFixture.h"

namespace sdk_test {
namespace {

using platform::LogLevel;

// Built on SdkTest and not JavaSdkTest, so no VM is started; the messages are sent through
// EngineMessages directly.
class OrvikListenerTest : public SdkTest {};

TEST_F(OrvikListenerTest, EachOfTheFourteenOperationsLogsItsNameOnly) {
  platform::SceneObject::create("OrvikJuHeSDKObj")->addComponent<OrvikGameJuHeNativeListener>();
  // Payloads with private content carry a marker starting with "secret", including one that is not
  // JSON, so a payload copied into any log line can be found below.
  const std::vector<std::pair<const char*, const char*>> messages = {
      {"onInitSuccess", ""},
      {"onInitFailed", R"({"errCode":-1,"errMsg":"secret-a"})"},
      {"onLoginSuccess", R"({"userId":"u","token":"secret-b"})"},
      {"onSwitchAccountSuccess", R"({"userId":"u","token":"secret-c"})"},
      {"onLoginFailed", R"({"errMsg":"secret-d"})"},
      {"onLogoutSuccess", ""},
      {"onSucceed", "secret-e"},
      {"onFailed", "secret-f"},
      {"onPaySuccess", R"({"code":0,"orderId":"secret-g"})"},
      {"onPayFailed", "not json secret-h"},
      {"onPayCancel", R"({"code":2})"},
      {"onExitSuccess", ""},
      {"onPrivaceAgree", ""},
      {"onPrivaceRefuse", ""},
  };
  std::vector<std::string> expected;
  for (const auto& [method, text] : messages) {
    platform::EngineMessages::send("OrvikJuHeSDKObj", method, text);
    expected.push_back(std::string("OrvikGameJuHeNativeListener -> ") + method);
  }
  // The messages are sent first and the log is read after a frame, which also checks that they
  // arrive in the order they were sent.
  frame();
  EXPECT_EQ(lines(LogLevel::Log), expected);
  EXPECT_TRUE(lines(LogLevel::Warning).empty());
  EXPECT_TRUE(lines(LogLevel::Error).empty());  // onInitFunc not set: the answers are only logged
  // Searches the lines of every level, so a payload in a warning or error would be found as well.
  for (const auto& message : allMessages()) EXPECT_EQ(message.find("secret"), std::string::npos) << message;
}

TEST_F(OrvikListenerTest, TheInitialisationAnswersReachOnInitFunc) {
  auto* listener = platform::SceneObject::create("OrvikJuHeSDKObj")->addComponent<OrvikGameJuHeNativeListener>();
  std::vector<std::pair<bool, std::string>> answers;
  // Records the flag and the text of each answer in order. The vector is captured by reference and
  // must outlive the frame that delivers the messages.
  listener->onInitFunc = [&](bool success, const std::string& text) { answers.emplace_back(success, text); };
  platform::EngineMessages::send("OrvikJuHeSDKObj", "onInitSuccess", "ignored");
  platform::EngineMessages::send("OrvikJuHeSDKObj", "onInitFailed", R"({"errCode":7,"errMsg":"超时"})");
  platform::EngineMessages::send("OrvikJuHeSDKObj", "onInitFailed", "plain text");
  platform::EngineMessages::send("OrvikJuHeSDKObj", "onInitFailed", R"({"errCode":7})");
  frame();
  // A success passes an empty text whatever came with it. A failure passes errMsg if the text is
  // JSON, the text itself if it is not, and an empty text if the JSON has no errMsg; errCode is
  // not handed on.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{
                         {true, ""}, {false, "超时"}, {false, "plain text"}, {false, ""}}));
}

}  // namespace
}  // namespace sdk_test
