// OrvikJuHeNativeSDK: the bridge to the Orvik aggregation SDK, behind the privacy agreement
// gate. OnCraete makes the one bridge object, keeps it in `self` and runs Init:
//   1. the gate (TryShowCustomPrivacy): reads the package configuration from the app package;
//      passes at once when the preference "UserAcceptPrivacy_{PackageID}" exists; otherwise
//      POSTs {"package_no":PackageID} to WebServer + "/privacy" (HttpPostAsync: 3 s per attempt,
//      10 retries started at once, "Empty" when all failed), shows the agreement in the privacy
//      dialog and waits for the user; an acceptance stores the key with 1;
//   2. accepted: creates the persistent object "OrvikJuHeSDKObj" with its listener, calls the
//      wrapper's setListener and init(), then installs CallInit (answers are queued to a later
//      frame, so one sent inside init() is not lost) and waits for the SDK's answer;
//   3. refused or failed: the dialog's error form "隐私协议" / "获取协议内容失败！", whose button
//      quits the app; the SDK is not initialised in this run.
// A package configuration that cannot be read from the app package fails the gate (step 3).
// Nothing waits for any of this. Frame thread only.
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/routine/Task.h"

class OrvikJuHeNativeSDK : public std::enable_shared_from_this<OrvikJuHeNativeSDK> {
 public:
  static constexpr const char* kObjectName = "OrvikJuHeSDKObj";
  // The sentinel of a request whose every attempt failed.
  static constexpr const char* kEmpty = "Empty";

  // The privacy reply (the framework's JSON mapper: exact names, a wrong kind fails the read).
  struct AgreementData {
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> usercontent;
    BOOST_DESCRIBE_CLASS(AgreementData, (), (title, content, usercontent), (), ())
  };
  struct PrivacyAgreementData {
    std::int32_t code = 0;  // 0: the agreement is there to show
    std::optional<std::string> msg;
    std::optional<AgreementData> data;
    BOOST_DESCRIBE_CLASS(PrivacyAgreementData, (), (code, msg, data), (), ())
  };

  // The one bridge object, set by OnCraete and kept for the run.
  static std::shared_ptr<OrvikJuHeNativeSDK> self;

  // Makes the bridge object, stores it in `self` and awaits its Init.
  static platform::Task<> OnCraete();

  // The preference key "UserAcceptPrivacy_{0}" of a package.
  static std::string PrivacyKey(std::int32_t packageId);

 private:
  friend struct OrvikJuHeNativeSDKTestAccess;
  OrvikJuHeNativeSDK() = default;

  platform::Task<> Init();
  void CallInit(bool isSuccess, const std::string& msg);
  platform::Task<bool> TryShowCustomPrivacy();
  // One POST attempt and, when it fails, a new call with one retry less.
  static platform::Task<std::string> HttpPostAsync(std::string url, std::string jsonBody, std::int32_t HttpRequestTimes);

  bool isTaskFinish = false;
};
