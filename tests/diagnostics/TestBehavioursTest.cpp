// The test behaviours in a scene, as a developer runs them: kt_test_anim fires its trigger
// once per setting of its flag (waking the controller's object), kt_test_any fills a text
// element at start, kt_test_resource does nothing; missing references say so and do no harm.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/DebuggerTestSupport.h"
#include "diagnostics/kt_test_anim.h"
#include "diagnostics/kt_test_any.h"
#include "diagnostics/kt_test_resource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneData.h"
#include "platform/core/SceneObject.h"
#include "platform/json/Json.h"
#include "platform/types/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "support/LogRecorder.h"

namespace debugger_test {
namespace {

// Scenes given as JSON text, by name.
class TextScenes final : public platform::SceneSource {
 public:
  TextScenes(std::string name, std::string json) : m_name(std::move(name)), m_json(std::move(json)) {}
  std::unique_ptr<platform::SceneData> tryLoad(std::string_view path) override {
    if (path != m_name) return nullptr;
    return std::make_unique<platform::SceneData>(platform::SceneData::parse(m_json));
  }

 private:
  std::string m_name;
  std::string m_json;
};

class TestBehaviours : public DebuggerTest {
 protected:
  void load(const std::string& json) {
    auto scenes = std::make_shared<TextScenes>("Test", json);
    platform::SceneManager::addSource(scenes);
    ASSERT_TRUE(platform::SceneManager::loadScene("Test"));
    platform::SceneManager::removeSource(scenes);
  }
  // Sets fields by name while the scene runs, as the engine's inspector would.
  template <class T>
  static void setFields(T& component, std::string_view json) {
    platform::TypeRegistry::shared().find<T>()->readFields(component, platform::parseJson(json));
  }
};

TEST_F(TestBehaviours, AnimTestWakesTheControllerAndFiresOncePerFlag) {
  load(R"({"name": "Test", "objects": [
      {"name": "Controller", "active": false, "components": [{"type": "platform.AnimationController", "fields": {
        "initialState": "Idle",
        "transitions": [{"from": "Idle", "to": "Play", "trigger": "go"}, {"from": "Play", "to": "Idle", "trigger": "go"}]}}]},
      {"name": "Tester", "components": [{"type": "kt_test_anim", "fields": {
        "animator": "Controller", "trigger": "go", "test": false, "boolKey": "b", "playKey": "p"}}]}]})");
  auto* tester = platform::SceneObject::find("Tester")->getComponent<kt_test_anim>();
  ASSERT_NE(tester, nullptr);
  frame();
  platform::SceneObject* controllerObject = nullptr;
  for (platform::SceneObject* root : platform::SceneManager::activeScene()->rootObjects()) {
    if (root->name() == "Controller") controllerObject = root;
  }
  ASSERT_NE(controllerObject, nullptr);
  EXPECT_FALSE(controllerObject->isActive());  // nothing happens until the flag is set

  setFields(*tester, R"({"test": true})");
  frame();
  EXPECT_TRUE(controllerObject->isActive());  // woken, fired and cleared in the same frame
  auto* controller = controllerObject->getComponent<platform::AnimationController>();
  EXPECT_TRUE(controller->isTriggerSet("go"));
  frame();
  EXPECT_EQ(controller->currentState(), "Play");
  frame();
  EXPECT_EQ(controller->transitionCount(), 1u);  // fired once for one setting of the flag

  setFields(*tester, R"({"test": true})");
  frames(2);
  EXPECT_EQ(controller->currentState(), "Idle");
  EXPECT_EQ(controller->transitionCount(), 2u);
}

TEST_F(TestBehaviours, AnyTestPutsItsTextIntoTheElementAtStart) {
  for (const char* text : {"你好", ""}) {
    platform::Engine::reset();
    load(std::string(R"({"name": "Test", "objects": [
        {"name": "Label", "components": [{"type": "platform.Text", "fields": {"text": "before"}}]},
        {"name": "Tester", "components": [{"type": "kt_test_any", "fields": {"text": "Label", "tmptxt": ")") +
         text + R"("}}, {"type": "kt_test_resource"}]}]})");
    auto* label = platform::SceneObject::find("Label")->getComponent<platform::Text>();
    EXPECT_EQ(label->text(), "before");
    frame();
    EXPECT_EQ(label->text(), text);
    EXPECT_NE(platform::SceneObject::find("Tester")->getComponent<kt_test_resource>(), nullptr);
  }
}

TEST_F(TestBehaviours, MissingReferencesAreReportedNotFollowed) {
  testsupport::LogRecorder log;
  load(R"({"name": "Test", "objects": [
      {"name": "Tester", "components": [{"type": "kt_test_anim", "fields": {"trigger": "go", "test": true}},
                                         {"type": "kt_test_any", "fields": {"tmptxt": "lost"}}]}]})");
  frames(2);
  EXPECT_EQ(log.lines(platform::LogLevel::Warning, "kt_test_anim: no animation controller").size(), 1u);
  EXPECT_EQ(log.lines(platform::LogLevel::Warning, "kt_test_any: no text element").size(), 1u);
}

}  // namespace
}  // namespace debugger_test
