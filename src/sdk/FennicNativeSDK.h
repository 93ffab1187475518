// FennicNativeSDK: the bridge to the Fennic channel SDK (Java class
// "com.nuvo.zelk.fennic.FennicSDK"). OnCreate makes the one bridge object, keeps it in `self`
// and runs the permission check: it creates the persistent object "FennicSDKObj" with its
// FennicNativeListener, calls "checkPermission" with ["android.permission.INTERNET"] and waits,
// one test per frame and without time-out, for "checkPermissionComplete". Granted or denied
// changes nothing in the launcher. A failure of the Java bridge fails the task of OnCreate.
// Frame thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/java/JavaBridge.h"
#include "platform/routine/Task.h"
#include "sdk/FennicNativeListener.h"

class FennicNativeSDK : public std::enable_shared_from_this<FennicNativeSDK> {
 public:
  static constexpr const char* kJavaClass = "com.nuvo.zelk.fennic.FennicSDK";
  static constexpr const char* kObjectName = "FennicSDKObj";
  static constexpr const char* kPermission = "android.permission.INTERNET";

  // The one bridge object, set by OnCreate and kept for the run.
  static std::shared_ptr<FennicNativeSDK> self;

  // Makes the bridge object, stores it in `self` and awaits its Init.
  static platform::Task<> OnCreate();
  // Completes when the SDK reported that the permission check is complete.
  platform::Task<> Init();

 private:
  FennicNativeSDK() = default;

  void CallPermissionComplete(const std::string& obj);

  // Declared with the bridge; nothing creates or reads one.
  struct PermissionData {
    std::vector<std::string> list;
  };

  std::optional<platform::JavaClass> m_fennicsdk;
  bool initPermissionTask = false;
};
