// KalvoSDK_NativeAPI: the bridge to the Kalvo channel SDK (Java class
// "com.nuvo.zelk.kalvo.DabroSDK"). OnCreate makes the one bridge object, keeps it in `self`
// and initialises the SDK: it creates the persistent object "KalvoSDKObj" with its
// KalvoNativeListener, calls "intSDK" and waits, one test per frame and without time-out, for
// "onInitComplete"; then "setLogoutListener", "showIconAfterLogin"(true), "setInitLocation"(1).
// Login ("openLoginDialog", answered by "onLoginDialogCallback"), role data and payment are
// offered to the game code through `self`. A failure of the Java bridge during the
// initialisation fails the task of OnCreate. Frame thread only.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/java/JavaBridge.h"
#include "platform/routine/Task.h"
#include "sdk/KalvoNativeListener.h"

class KalvoSDK_NativeAPI : public std::enable_shared_from_this<KalvoSDK_NativeAPI> {
 public:
  static constexpr const char* kJavaClass = "com.nuvo.zelk.kalvo.DabroSDK";
  static constexpr const char* kObjectName = "KalvoSDKObj";

  // The result of a login.
  struct LoginResult {
    bool success = false;
    std::optional<std::string> umid;
    std::optional<std::string> token;
    std::optional<std::string> errorMsg;
  };

  // The one bridge object, set by OnCreate and kept for the run.
  static std::shared_ptr<KalvoSDK_NativeAPI> self;

  // Makes the bridge object, stores it in `self` and awaits its Init.
  static platform::Task<> OnCreate();

  // Completes when the SDK reported that its initialisation is complete.
  platform::Task<> Init();
  // Opens the SDK's login dialog; the task gives the next login outcome. A failure of the Java
  // call fails the task.
  platform::Task<LoginResult> OnLogin();
  // Passes the role JSON to the SDK unchanged. Throws platform::JavaError when the call fails.
  void OnSubmitGameRoleData(const std::string& role_json);
  // Opens the SDK's payment dialog with the order JSON unchanged. Throws platform::JavaError.
  void OnPay(const std::string& orderJson);

 private:
  KalvoSDK_NativeAPI() = default;

  void CallInitComplete();
  void CallLoginComplete(const KalvoNativeListener::LoginMsg& msg);
  // The SDK's class handle; throws platform::JavaError when the initialisation never got it.
  platform::JavaClass& Sdk();

  std::optional<platform::JavaClass> m_kalvosdk;
  platform::Ref<KalvoNativeListener> listener;
  bool isTaskFinish = false;
  bool isNative = false;
  std::optional<platform::TaskSource<LoginResult>> task_login;
  std::exception_ptr m_initFailure;  // a failed call of CallInitComplete, raised by Init
};
