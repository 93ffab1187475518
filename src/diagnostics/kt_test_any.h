// kt_test_any: a test behaviour that puts a configured text into a UI text element at start.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

class kt_test_any : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "kt_test_any";

 protected:
  void start() override;

 private:
  friend void RegisterDiagnosticsTypes();
  platform::Ref<platform::Text> text;
  std::string tmptxt;
};
