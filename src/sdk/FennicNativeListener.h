// FennicNativeListener: the component on the persistent object "FennicSDKObj" that receives the
// Fennic SDK's permission messages. Each operation logs "FennicNativeListener-" + its name +
// ": " + the text; checkPermissionComplete also calls onPermissionCompleteFunc with the text.
// Frame thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/java/EngineMessages.h"

class FennicNativeListener : public platform::Behaviour, public platform::MessageReceiver {
 public:
  static constexpr const char* kTypeName = "FennicNativeListener";

  // Set by the bridge: the permission check is complete (with the message's text).
  std::function<void(const std::string&)> onPermissionCompleteFunc;

  void checkPermissionOnNext(const std::string& json);
  void checkPermissionComplete(const std::string& json);
  void checkPermissionGranted(const std::string& json);
  void checkPermissionDenied(const std::string& json);

  bool receiveMessage(std::string_view method, const std::string& text) override;
};
