// The Fennic bridge against the stand-in SDK in a real Java VM: the one permission request,
// granted or denied, and that only the completion message ends the wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/java/EngineMessages.h"
#include "sdk/FennicNativeSDK.h"
#include "sdk/SdkFixture.h"

namespace sdk_test {
namespace {

using platform::LogLevel;
using Strings = std::vector<std::string>;

class FennicTest : public JavaSdkTest {};

// Follows the request from the call to its end for both answers. A denied permission completes the
// task just as a granted one does, without a fault.
TEST_F(FennicTest, AsksForTheInternetPermissionOnceAndEndsWhenTheCheckIsComplete) {
  const std::string permissions = R"(["android.permission.INTERNET"])";
  for (const char* answer : {"granted", "denied"}) {
    SCOPED_TRACE(answer);
    // The test framework has already run SetUp once, and runs TearDown after the last case.
    // Tearing down first keeps the pairs balanced and gives each answer a fresh fixture.
    TearDown();
    SetUp();
    stub().set(std::string("fennic.permission=") + answer);
    platform::Task<> created = FennicNativeSDK::OnCreate();
    // No frame has run yet, so the request and both log lines must come from inside OnCreate
    // itself.
    EXPECT_EQ(stub().calls(), Strings{"FennicSDK.checkPermission(" + permissions + ")"});
    EXPECT_EQ(lines(LogLevel::Log), (Strings{"FennicNativeSDK: OnInit", "jsong: " + permissions}));
    platform::SceneObject* object = platform::SceneObject::find("FennicSDKObj");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isPersistent());
    // The answer travels as messages, which are delivered in the next frame, so the task is still
    // waiting here.
    EXPECT_FALSE(created.isDone());

    // One frame delivers all three messages: the request's echo, the granted or denied one, and
    // the completion.
    frame();
    EXPECT_TRUE(created.isDone());
    EXPECT_FALSE(created.isFaulted());
    const bool granted = std::string(answer) == "granted";
    const std::string complete = granted ? R"({"granted":["android.permission.INTERNET"],"denied":[]})"
                                         : R"({"granted":[],"denied":["android.permission.INTERNET"]})";
    EXPECT_EQ(lines(LogLevel::Log, "FennicNativeListener-"),
              (Strings{"FennicNativeListener-checkPermissionOnNext: " + permissions,
                       std::string("FennicNativeListener-checkPermission") + (granted ? "Granted" : "Denied") + ": " +
                           permissions,
                       "FennicNativeListener-checkPermissionComplete: " + complete}));
  }
}

TEST_F(FennicTest, OnlyTheCompletionMessageEndsTheWaitWhateverItsText) {
  stub().set("fennic.check=never");
  platform::Task<> created = FennicNativeSDK::OnCreate();
  for (const char* method : {"checkPermissionOnNext", "checkPermissionGranted", "checkPermissionDenied"}) {
    platform::EngineMessages::send("FennicSDKObj", method, "[]");
  }
  // Ten frames are ample for delivery, and the three log lines below show that the messages did
  // arrive without ending the wait.
  EXPECT_FALSE(framesUntil([&] { return created.isDone(); }, 10));
  EXPECT_EQ(lines(LogLevel::Log, "FennicNativeListener-").size(), 3u);

  // An empty text is enough: the arrival of the message counts, not its content.
  platform::EngineMessages::send("FennicSDKObj", "checkPermissionComplete", "");
  frame();
  EXPECT_TRUE(created.isDone());
  EXPECT_EQ(lines(LogLevel::Log, "FennicNativeListener-checkPermissionComplete"),
            Strings{"FennicNativeListener-checkPermissionComplete: "});
}

TEST_F(FennicTest, AFailingCallFailsTheInitialisation) {
  stub().set("fennic.check=fail");
  platform::Task<> created = FennicNativeSDK::OnCreate();
  // The fault is there without a frame, as the Java call fails inside OnCreate; result() then
  // raises that error to the caller.
  ASSERT_TRUE(created.isFaulted());
  EXPECT_THROW(created.result(), platform::JavaError);
}

}  // namespace
}  // namespace sdk_test
