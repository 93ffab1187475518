// kt_test_resource: a test behaviour that does nothing (a scene's placeholder).
#pragma once

#include "platform/core/Component.h"

class kt_test_resource : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "kt_test_resource";
};
