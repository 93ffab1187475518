// KalvoNativeListener: the component on the persistent object "KalvoSDKObj" that receives the
// Kalvo SDK's messages from the Java side. Each operation logs its line ("KalvoAndroidListener-"
// + the operation + ": " + the text; the login line with its token masked); the completion of
// the initialisation and the login outcome go on to the bridge through the two actions.
//
//   LoginMsg    the login message: status (SUCCESS 2000, FAIL 2001, CANCEL 2002,
//               SWITCH_ACCOUNT_AND_RESTART 2003) and the account (read only on SUCCESS)
//   LoginInfo   the account: umid, userName, nickName, token
//   OrderInfo   a payment order offered to the game code (nothing in the launcher builds one)
//
// A login message that is not a JSON object, or a SUCCESS without its account, is passed on
// as a FAIL: the pending login ends as failed rather than with no account. Frame thread only.
#pragma once

#include <array>
#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/java/EngineMessages.h"

class KalvoNativeListener : public platform::Behaviour, public platform::MessageReceiver {
 public:
  static constexpr const char* kTypeName = "KalvoNativeListener";

  struct LoginInfo {
    std::optional<std::string> umid;
    std::optional<std::string> userName;
    std::optional<std::string> nickName;
    std::optional<std::string> token;
    BOOST_DESCRIBE_CLASS(LoginInfo, (), (umid, userName, nickName, token), (), ())
  };

  struct LoginMsg {
    static constexpr std::int32_t SUCCESS = 2000;
    static constexpr std::int32_t FAIL = 2001;
    static constexpr std::int32_t CANCEL = 2002;
    static constexpr std::int32_t SWITCH_ACCOUNT_AND_RESTART = 2003;

    std::int32_t status = 0;
    std::optional<LoginInfo> loginInfo;
    BOOST_DESCRIBE_CLASS(LoginMsg, (), (status, loginInfo), (), ())
  };

  struct OrderInfo {
    std::optional<std::string> cpSign;
    float money = 0;
    std::optional<std::string> productId = std::string("1");
    std::optional<std::string> productName;
    std::optional<std::string> body;
    std::optional<std::string> transNo;
    std::optional<std::string> ext = std::string();
    std::optional<std::string> zoneId = std::string("1");
    std::optional<std::string> zoneName = std::string("001");
    std::optional<std::string> roleId = std::string("1");
    std::optional<std::string> roleName = std::string("001");
    BOOST_DESCRIBE_CLASS(OrderInfo, (),
                         (cpSign, money, productId, productName, body, transNo, ext, zoneId, zoneName, roleId,
                          roleName),
                         (), ())
  };

  // Set by the bridge: the SDK reported that its initialisation is complete.
  std::function<void()> onInitCompleteFunc;
  // Set by the bridge: one login outcome.
  std::function<void(const LoginMsg&)> onLoginDialogFunc;

  // The SDK's messages.
  void onInitComplete(const std::string& text);
  void onLoginDialogCallback(const std::string& json);
  void onSubmitGameRoleResult(const std::string& json);
  void onExitCallback(const std::string& json);
  void onServerPayCallback(const std::string& json);
  void onPaymentCallback(const std::string& json);

  // Reads a login message as the bridge receives it (see above).
  static LoginMsg ReadLoginMsg(const std::string& json);

  bool receiveMessage(std::string_view method, const std::string& text) override;
};
