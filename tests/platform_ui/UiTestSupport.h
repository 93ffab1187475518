// Shared set-up of the UI tests: a fresh engine per case, the UI types registered, a small
// screen, and helpers that build UI objects at fixed rectangles.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"

namespace ui_test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::registerUiTypes();
    platform::Screen::setResolution(320, 240);
  }
  void TearDown() override { platform::Engine::reset(); }

  // A root object with a Canvas.
  static platform::SceneObject* canvas(const char* name = "Canvas") {
    auto* object = platform::SceneObject::create(name);
    object->addComponent<platform::Canvas>();
    return object;
  }
  // A child of `parent` whose rectangle is (x, y, w, h) inside the parent's top-left corner.
  static platform::SceneObject* box(const char* name, platform::SceneObject* parent, float x, float y, float w,
                                    float h) {
    auto* object = platform::SceneObject::create(name);
    object->setParent(parent);
    auto* rt = object->addComponent<platform::UiPlacement>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setOffset({x, y});
    rt->setSizeAdjust({w, h});
    return object;
  }
};

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexil-ui-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace ui_test
