// kt_test_anim: a test behaviour that fires an animation trigger once each time its `test`
// flag is set (by the developer while the scene runs); it clears the flag itself.
#pragma once

#include <string>

#include "platform/core/AnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class kt_test_anim : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "kt_test_anim";

 protected:
  void update() override;

 private:
  friend void RegisterDiagnosticsTypes();
  platform::Ref<platform::AnimationController> animator;
  bool test = false;
  std::string trigger;
  std::string boolKey;
  std::string playKey;
};
