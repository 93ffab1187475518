// OrvikGameJuHeNativeListener: the Orvik bridge's listener on the persistent object
// "OrvikJuHeSDKObj". Every operation logs "OrvikGameJuHeNativeListener -> " + its name (never
// its argument); the two initialisation answers also go to onInitFunc when it is set.
// Frame thread only.
#pragma once

#include <functional>
#include <string>

#include "sdk/OrvikSdkListener.h"

class OrvikGameJuHeNativeListener : public Orvik::OrvikSdkListener {
 public:
  static constexpr const char* kTypeName = "OrvikGameJuHeNativeListener";

  // Set by the bridge: the initialisation's outcome (success, error text).
  std::function<void(bool, const std::string&)> onInitFunc;

  void onInitSuccess() override;
  void onInitFailed(const Orvik::OrvikError& message) override;
  void onLoginSuccess(const Orvik::OrvikUserInfo& userInfo) override;
  void onSwitchAccountSuccess(const Orvik::OrvikUserInfo& userInfo) override;
  void onLoginFailed(const Orvik::OrvikError& errMsg) override;
  void onLogoutSuccess() override;
  void onSucceed(const std::string& infos) override;
  void onFailed(const std::string& message) override;
  void onPaySuccess(const Orvik::OrvikPayResult& payResult) override;
  void onPayFailed(const Orvik::OrvikPayResult& payResult) override;
  void onPayCancel(const Orvik::OrvikPayResult& payResult) override;
  void onExitSuccess() override;
  void onPrivaceAgree() override;
  void onPrivaceRefuse() override;
};
