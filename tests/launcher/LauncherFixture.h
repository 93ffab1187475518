// A fresh engine and a real app package per test: a temporary folder with Assets/ (the
// read-only assets, PackageInfo.json), Resources/ (SplashRes images, the root template) and
// data/ (persistent data, preferences), a frame loop on a manual clock, and every system
// type registered as the app registers them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"

namespace vexil_test {

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs one frame after `seconds` of real time.
  void frame(double seconds = 0.25) {
    clock->advance(seconds);
    loop->step();
  }

  void writeAsset(const std::string& relative, const std::string& text);
  void writeResource(const std::string& relative, const std::string& text);
  // A small real PNG in Resources/SplashRes.
  void writeSplashImage(const std::string& name);
  // Resources/Vexil.json: the root template with the framework's components and AppEntry;
  // `name` is the name the template gives its object.
  void writeRootTemplate(const std::string& name = "Vexil");

  std::filesystem::path folder;
  std::shared_ptr<platform::ManualClock> clock;
  std::unique_ptr<platform::FrameLoop> loop;
};

}  // namespace vexil_test
