// The Java bridge in a real Java VM: failures carry the Java text, texts cross both ways
// unchanged, and messages from Java, sent from the frame thread or a Java thread, are delivered
// on the frame thread in phase 2 of the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/java/EngineMessages.h"
#include "platform/java/JavaBridge.h"
#include "sdk/SdkFixture.h"

namespace sdk_test {
namespace {

using Strings = std::vector<std::string>;

// Records the messages it receives, with the frame and phase they arrived in; in its update it
// can ask the stand-in to send one at once.
class Probe : public platform::Behaviour, public platform::MessageReceiver {
 public:
  struct Received {
    std::string method;
    std::string text;
    std::uint64_t frame;
    int phase;
  };
  std::vector<Received> received;
  bool sendInUpdate = false;
  std::uint64_t sentInFrame = 0;

  bool receiveMessage(std::string_view method, const std::string& text) override {
    received.push_back({std::string(method), text, platform::Time::frameCount(), platform::FrameLoop::currentPhase()});
    return true;
  }

 protected:
  void update() override {
    if (!sendInUpdate) return;
    sendInUpdate = false;
    sentInFrame = platform::Time::frameCount();
    platform::JavaClass("com.vexil.stub.StubControl").callStatic("sendBenchMessage", sceneObject()->name());
  }
};

class JavaBridgeTest : public JavaSdkTest {};

TEST_F(JavaBridgeTest, FailuresAreRaisedWithTheJavaText) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* text;
  };
  const Case cases[] = {
      {"missing class", [] { platform::JavaClass("com.nuvo.zelk.none.Missing"); },
       "java.lang.NoClassDefFoundError: com/nuvo/zelk/none/Missing"},
      {"missing method", [] { platform::JavaClass("com.nuvo.zelk.kalvo.DabroSDK").callStatic("noSuchMethod"); },
       "java.lang.NoSuchMethodError: noSuchMethod"},
      {"wrong argument type", [] { platform::JavaClass("com.nuvo.zelk.kalvo.DabroSDK").callStatic("intSDK", true); },
       "java.lang.NoSuchMethodError: static Lcom/nuvo/zelk/kalvo/DabroSDK;.intSDK(Z)V"},
      {"exception in the call", [] { platform::JavaClass("com.vexil.stub.StubControl").callStatic("set", "novalue"); },
       "java.lang.IllegalArgumentException: expected key=value: novalue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const platform::JavaError& error) {
      EXPECT_STREQ(error.what(), c.text);
    }
  }
  // The bridge stays usable after a failure.
  EXPECT_NO_THROW(platform::JavaClass("com.vexil.stub.StubControl").callStatic("empty"));
}

TEST_F(JavaBridgeTest, TextsCrossUnchangedBothWays) {
  const std::string text = "{\"名\":\"勇者\",\"e\":\"😀\",\"q\":\"\\\"\",\"nul\":\"a\\u0000b\"} é";
  platform::JavaClass sdk("com.nuvo.zelk.kalvo.DabroSDK");
  sdk.callStatic("submitGameRoleData", text);
  sdk.callStatic("setInitLocation", std::int32_t{-7});
  sdk.callStatic("showIconAfterLogin", false);
  EXPECT_EQ(stub().calls(), (Strings{"DabroSDK.submitGameRoleData(" + text + ")", "DabroSDK.setInitLocation(-7)",
                                     "DabroSDK.showIconAfterLogin(false)"}));
  // And back: the stand-in's answer reaches the engine with the same bytes.
  auto* object = platform::SceneObject::create("FennicSDKObj");
  auto* probe = object->addComponent<Probe>();
  platform::JavaClass("com.nuvo.zelk.fennic.FennicSDK").callStatic("checkPermission", text);
  frame();
  ASSERT_EQ(probe->received.size(), 3u);
  EXPECT_EQ(probe->received[0].method, "checkPermissionOnNext");
  EXPECT_EQ(probe->received[0].text, text);
}

TEST_F(JavaBridgeTest, AMessageSentInOneFrameIsDeliveredInPhaseTwoOfTheNext) {
  auto* probe = platform::SceneObject::create("Probe")->addComponent<Probe>();
  frame();
  probe->sendInUpdate = true;  // the stand-in sends inside the call, from the frame thread
  frame();
  EXPECT_TRUE(probe->received.empty());
  frame();
  ASSERT_EQ(probe->received.size(), 1u);
  EXPECT_EQ(probe->received[0].method, "onBenchMessage");
  EXPECT_EQ(probe->received[0].frame, probe->sentInFrame + 1);
  EXPECT_EQ(probe->received[0].phase, static_cast<int>(platform::Phase::Posted));
}

TEST_F(JavaBridgeTest, MessagesFromAJavaThreadArriveOnTheFrameThreadInOrder) {
  auto* probe = platform::SceneObject::create("KalvoSDKObj")->addComponent<Probe>();
  stub().set("kalvo.pay=after:20");
  platform::JavaClass("com.nuvo.zelk.kalvo.DabroSDK").callStatic("openPaymentDialog", "{}");
  ASSERT_TRUE(waitUntil([&] { return probe->received.size() == 2; }));
  EXPECT_EQ(probe->received[0].method, "onPaymentCallback");
  EXPECT_EQ(probe->received[1].method, "onServerPayCallback");
  for (const auto& message : probe->received) EXPECT_EQ(message.phase, static_cast<int>(platform::Phase::Posted));
}

}  // namespace
}  // namespace sdk_test
