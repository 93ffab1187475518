// Shared set-up of the GUI tests: a fresh engine per case on a manual clock, the shared render
// context, recording of drawn elements on, an object whose drawGui() runs what the case draws,
// and the pointer driven as a person would (move, press, release) one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiSystem.h"
#include "platform/ui/Screen.h"
#include "support/RenderTestContext.h"

namespace gui_test {

// Runs `draw` in each GUI event.
class GuiScript : public platform::Behaviour {
 public:
  std::function<void()> draw;

 protected:
  void drawGui() override {
    if (draw) draw();
  }
};

class GuiTest : public ::testing::Test {
 protected:
  GuiTest() : clock(std::make_shared<platform::ManualClock>()), loop(clock) {
    vexil::test::renderTestContext();
    platform::Engine::reset();
    platform::GuiSystem::shutdown();
    platform::GuiSystem::setRecording(true);
    platform::GuiInput::clearPointer();
    platform::GuiInput::setPressed(false);
    platform::Screen::setResolution(640, 480);
    script = platform::SceneObject::create("gui")->addComponent<GuiScript>();
  }
  ~GuiTest() override {
    platform::Engine::reset();
    platform::GuiSystem::shutdown();
    platform::GuiSystem::setRecording(false);
  }

  void frame() {
    clock->advance(1.0 / 60);
    loop.step();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // The element drawn last frame with this text; fails the test when there is none.
  const platform::GuiRecord& drawn(std::string_view text) {
    const platform::GuiRecord* record = platform::GuiSystem::find(text);
    if (!record) {
      ADD_FAILURE() << "nothing drawn with the text " << text;
      static const platform::GuiRecord none{platform::GuiElement::Label, {}, {}, false};
      return none;
    }
    return *record;
  }
  static platform::Vector2 centre(const platform::UiRect& rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
  }
  // Moves onto `rect`, presses for one frame, releases for one frame.
  void click(const platform::UiRect& rect) {
    platform::GuiInput::setPointer(centre(rect));
    platform::GuiInput::setPressed(true);
    frame();
    platform::GuiInput::setPressed(false);
    frame();
  }

  std::shared_ptr<platform::ManualClock> clock;
  platform::FrameLoop loop;
  GuiScript* script = nullptr;
};

}  // namespace gui_test
