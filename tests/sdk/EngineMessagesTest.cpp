// Messages to named scene objects without Java: delivered in phase 2 of the next frame, in
// arrival order from any thread, to the components with that operation; a message that finds
// no receiver is dropped with a warning that never carries its text.
#include "platform/java/EngineMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "sdk/SdkFixture.h"

namespace sdk_test {
namespace {

using platform::LogLevel;

// A component with one operation, onPing, that records each text with the frame and phase it
// arrived in. On request it also sends a message to its own object from inside update, which lets
// a test send in the middle of a frame.
class Receiver : public platform::Behaviour, public platform::MessageReceiver {
 public:
  struct Received {
    std::string text;
    std::uint64_t frame;
    int phase;
  };
  std::vector<Received> received;
  bool sendInUpdate = false;

  void onPing(const std::string& text) {
    received.push_back({text, platform::Time::frameCount(), platform::FrameLoop::currentPhase()});
  }
  // The table pairs operation names with member functions, and the result says whether the name
  // was found. A name outside it, such as onOther, leaves the message undelivered when no other
  // component takes it.
  bool receiveMessage(std::string_view method, const std::string& text) override {
    static constexpr std::array<platform::MessageOperation<Receiver>, 1> kOperations{{{"onPing", &Receiver::onPing}}};
    return platform::dispatchMessage(*this, kOperations, method, text);
  }

 protected:
  void update() override {
    if (!sendInUpdate) return;
    // Cleared before sending, so one request gives exactly one message however many frames follow.
    sendInUpdate = false;
    platform::EngineMessages::send(sceneObject()->name(), "onPing", "from update");
  }
};

class EngineMessagesTest : public SdkTest {};

TEST_F(EngineMessagesTest, AMessageSentDuringAFrameArrivesInPhaseTwoOfTheNext) {
  auto* receiver = platform::SceneObject::create("Target")->addComponent<Receiver>();
  frame();
  receiver->sendInUpdate = true;
  frame();
  // After frame() returns, the count is still that of the frame just run, the one whose update
  // sent the message. Delivery is therefore expected at sentIn + 1.
  const std::uint64_t sentIn = platform::Time::frameCount();
  EXPECT_TRUE(receiver->received.empty());
  frame();
  ASSERT_EQ(receiver->received.size(), 1u);
  EXPECT_EQ(receiver->received[0].frame, sentIn + 1);
  EXPECT_EQ(receiver->received[0].phase, static_cast<int>(platform::Phase::Posted));
}

TEST_F(EngineMessagesTest, MessagesFromOtherThreadsKeepTheirOrder) {
  auto* receiver = platform::SceneObject::create("Target")->addComponent<Receiver>();
  std::thread sender([] {
    for (int i = 0; i < 200; ++i) platform::EngineMessages::send("Target", "onPing", std::to_string(i));
  });
  // Joining first puts all 200 messages in the queue before the frame starts, so that single frame
  // must deliver them all, in sending order.
  sender.join();
  frame();
  ASSERT_EQ(receiver->received.size(), 200u);
  for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(receiver->received[i].text, std::to_string(i));
}

// Delivery does not stop at the first component that accepts: two of the same type on one object
// each get the message once.
TEST_F(EngineMessagesTest, EveryReceiverOfTheObjectWithTheOperationRunsIt) {
  platform::SceneObject* object = platform::SceneObject::create("Target");
  auto* first = object->addComponent<Receiver>();
  auto* second = object->addComponent<Receiver>();
  platform::EngineMessages::send("Target", "onPing", "both");
  frame();
  EXPECT_EQ(first->received.size(), 1u);
  EXPECT_EQ(second->received.size(), 1u);
  EXPECT_TRUE(lines(LogLevel::Warning).empty());
}

TEST_F(EngineMessagesTest, AMessageWithoutReceiverIsDroppedWithAWarningWithoutItsText) {
  platform::SceneObject::create("Target")->addComponent<Receiver>();
  platform::SceneObject::create("Plain");
  // Three ways to miss: no such object, an object whose receiver lacks the operation, and an
  // object without a receiver. Each text holds "secret" so that the last check can search for it.
  platform::EngineMessages::send("Nobody", "onPing", "secret-1");
  platform::EngineMessages::send("Target", "onOther", "secret-2");
  platform::EngineMessages::send("Plain", "onPing", "secret-3");
  frame();
  // The warnings come in sending order and name the operation and the object, but not the text.
  EXPECT_EQ(lines(LogLevel::Warning),
            (std::vector<std::string>{"Message onPing not delivered: no active object named Nobody",
                                      "Message onOther not delivered: no component of Target has that operation",
                                      "Message onPing not delivered: no component of Plain has that operation"}));
  // Looks through the recorded messages of all levels, not only the warnings.
  for (const auto& message : allMessages()) EXPECT_EQ(message.find("secret"), std::string::npos) << message;
}

}  // namespace
}  // namespace sdk_test
