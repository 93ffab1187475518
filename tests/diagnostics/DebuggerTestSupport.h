// Shared set-up of the overlay and tool tests: a fresh engine per case on a manual clock that
// starts two seconds after the app did, the shared render context, the framework's,
// UI's and diagnostics' types, a phone-sized screen, recording of what the GUI drew, and
// access to the overlay's private state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "diagnostics/ProfileInfoDebugger.h"
#include "diagnostics/RegisterTypes.h"
#include "framework/RegisterTypes.h"
#include "platform/core/AnimationController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/Profiler.h"
#include "platform/log/Log.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"
#include "support/RenderTestContext.h"

struct ProfileInfoDebuggerTestAccess {
  using Overlay = ProfileInfoDebugger;
  static auto& logCache(Overlay& o) { return o.logCache; }
  static auto& curLog(Overlay& o) { return o.curLog; }
  static auto& logCounter(Overlay& o) { return o.logCounter; }
  static auto& infoCounter(Overlay& o) { return o.infoCounter; }
  static auto& warningCounter(Overlay& o) { return o.warningCounter; }
  static auto& errorCounter(Overlay& o) { return o.errorCounter; }
  static auto& hasError(Overlay& o) { return o.hasError; }
  static auto& showInfo(Overlay& o) { return o.showInfo; }
  static auto& showWarning(Overlay& o) { return o.showWarning; }
  static auto& showError(Overlay& o) { return o.showError; }
  static auto& showDebugger(Overlay& o) { return o.showDebugger; }
  static auto& windowTypeIndex(Overlay& o) { return o.windowTypeIndex; }
  static auto& windowRect(Overlay& o) { return o.windowRect; }
  static auto& logScrollPos(Overlay& o) { return o.logScrollPos; }
  static auto& FPS(Overlay& o) { return o.FPS; }
  static auto& fpsCounter(Overlay& o) { return o.fpsCounter; }
  static void capture(Overlay& o, const std::string& condition, const std::string& stack, platform::LogLevel type) {
    o.LogCallBack(condition, stack, type);
  }
  static platform::Ref<ProfileInfoDebugger>& instance() { return Overlay::_instance; }
};

namespace debugger_test {

using Access = ProfileInfoDebuggerTestAccess;

class DebuggerTest : public ::testing::Test {
 protected:
  DebuggerTest() : clock(std::make_shared<platform::ManualClock>()), loop(clock) {
    vexil::test::renderTestContext();
    platform::Engine::reset();
    platform::GuiSystem::shutdown();
    platform::GuiSystem::setRecording(true);
    platform::GuiInput::clearPointer();
    platform::GuiInput::setPressed(false);
    platform::registerUiTypes();
    platform::registerAnimationTypes();
    Vexil::RegisterFrameworkTypes();
    RegisterDiagnosticsTypes();
    platform::Screen::setResolution(1085, 2345);
    platform::Log::setEnabled(true);
    clock->advance(2.0);  // the app has run for two seconds
  }
  ~DebuggerTest() override {
    platform::Engine::reset();
    platform::GuiSystem::shutdown();
    platform::GuiSystem::setRecording(false);
    platform::Profiler::setMemorySource({});
    platform::Log::setEnabled(true);
  }

  // The overlay, switched on.
  ProfileInfoDebugger& overlay() {
    ProfileInfoDebugger* made = ProfileInfoDebugger::Ins();
    made->IsDebugger = true;
    return *made;
  }
  void frame(double seconds = 1.0 / 60) {
    clock->advance(seconds);
    loop.step();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  const platform::GuiRecord* drawn(std::string_view text) { return platform::GuiSystem::find(text); }
  static platform::Vector2 centre(const platform::UiRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  // Presses and releases on what was drawn with `text`, one frame each, then lets the layout settle.
  void click(std::string_view text) {
    const platform::GuiRecord* record = drawn(text);
    ASSERT_NE(record, nullptr) << "nothing drawn with the text " << text;
    platform::GuiInput::setPointer(centre(record->rect));
    platform::GuiInput::setPressed(true);
    frame();
    platform::GuiInput::setPressed(false);
    frame();
    platform::GuiInput::clearPointer();
    frame();
  }

  std::shared_ptr<platform::ManualClock> clock;
  platform::FrameLoop loop;
};

}  // namespace debugger_test
