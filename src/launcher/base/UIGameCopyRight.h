// UIGameCopyRight: the notice line under the update screen: a tip text and a notice text.
// The launcher never calls it; the downloaded code sets the texts.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

class UIGameCopyRight : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "UIGameCopyRight";

  platform::Ref<platform::Text> Tip;
  platform::Ref<platform::Text> CopyRight;

  // Sets the notice text and logs it with the package number and the parent object's name.
  void SetCopyText(const std::string& copyRight);
  // Sets the tip text.
  void SetTip(const std::string& tip);

 protected:
  // Clears the notice text unless it was set before.
  void onCreate() override;

 private:
  bool isCopySet = false;
};
