// OrvikSdkListener: the abstract listener base of the Orvik SDK wrapper, a component whose
// fourteen operations (in this order) the wrapper calls when the SDK's messages reach the
// listener's object. The SDK names each message after the operation; its text is the record
// as JSON (empty for operations without argument, plain text for onSucceed and onFailed).
// A record text that is not JSON gives the record's defaults; for an error record the text
// itself becomes errMsg. Frame thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/java/EngineMessages.h"
#include "sdk/OrvikSdkRecords.h"

namespace Orvik {

class OrvikSdkListener : public platform::Behaviour, public platform::MessageReceiver {
 public:
  static constexpr const char* kTypeName = "Orvik.OrvikSdkListener";

  virtual void onInitSuccess() = 0;
  virtual void onInitFailed(const OrvikError& message) = 0;
  virtual void onLoginSuccess(const OrvikUserInfo& userInfo) = 0;
  virtual void onSwitchAccountSuccess(const OrvikUserInfo& userInfo) = 0;
  virtual void onLoginFailed(const OrvikError& errMsg) = 0;
  virtual void onLogoutSuccess() = 0;
  virtual void onSucceed(const std::string& infos) = 0;
  virtual void onFailed(const std::string& message) = 0;
  virtual void onPaySuccess(const OrvikPayResult& payResult) = 0;
  virtual void onPayFailed(const OrvikPayResult& payResult) = 0;
  virtual void onPayCancel(const OrvikPayResult& payResult) = 0;
  virtual void onExitSuccess() = 0;
  virtual void onPrivaceAgree() = 0;
  virtual void onPrivaceRefuse() = 0;

  // Turns one SDK message into the call of its operation.
  bool receiveMessage(std::string_view method, const std::string& text) final;
};

}  // namespace Orvik
