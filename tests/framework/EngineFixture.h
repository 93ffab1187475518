// A fresh engine per test: a frame loop on a manual clock, the framework's types registered,
// and everything torn down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/ComponentRegistry.h"
#include "framework/RegisterTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"

namespace vexil_test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Vexil::RegisterFrameworkTypes();
    clock = std::make_shared<platform::ManualClock>();
    loop = std::make_unique<platform::FrameLoop>(clock);
  }
  void TearDown() override {
    platform::Engine::reset();
    loop.reset();
    Vexil::ComponentRegistry::Clear();
  }
  // Runs one frame after `seconds` of real time.
  void frame(double seconds = 0.25) {
    clock->advance(seconds);
    loop->step();
  }

  std::shared_ptr<platform::ManualClock> clock;
  std::unique_ptr<platform::FrameLoop> loop;
};

}  // namespace vexil_test
