// FrameworkComponent: base of the framework's components on the root object. At creation a
// component registers itself with the component registry; at destruction it leaves it.
#pragma once

#include "platform/core/Component.h"

namespace Vexil {

class FrameworkComponent : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "Vexil.FrameworkComponent";

 protected:
  FrameworkComponent() = default;
  // Overrides call the base first: registration is the framework's first set-up step.
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace Vexil
