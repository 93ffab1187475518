/*
 * Turns named text messages into calls on the bridge's two actions. receiveMessage finds the
 * handler through kOperations; the initialisation handler forwards a bare signal, the login
 * handler first parses its JSON with ReadLoginMsg, and the other four stop at the log. An unset
 * action is skipped, so a message that arrives before the bridge has set it is logged and then
 * lost.
 */
#include "sdk/KalvoNativeListener.h"

#include "framework/CDebug.h"
#include "platform/json/Json.h"
#include "sdk/LoginTokenMask.h"

namespace {

using Operation = platform::MessageOperation<KalvoNativeListener>;

constexpr std::array<Operation, 6> kOperations{{
    {"onInitComplete", &KalvoNativeListener::onInitComplete},
    {"onLoginDialogCallback", &KalvoNativeListener::onLoginDialogCallback},
    {"onSubmitGameRoleResult", &KalvoNativeListener::onSubmitGameRoleResult},
    {"onExitCallback", &KalvoNativeListener::onExitCallback},
    {"onServerPayCallback", &KalvoNativeListener::onServerPayCallback},
    {"onPaymentCallback", &KalvoNativeListener::onPaymentCallback},
}};

}  // namespace

bool KalvoNativeListener::receiveMessage(std::string_view method, const std::string& text) {
  return platform::dispatchMessage(*this, kOperations, method, text);
}

void KalvoNativeListener::onInitComplete(const std::string& text) {
  CDEBUG_LOG("KalvoAndroidListener-onInitComplete: " + text);
  if (onInitCompleteFunc) onInitCompleteFunc();
}

void KalvoNativeListener::onLoginDialogCallback(const std::string& json) {
  // The raw text can carry the account's token, so the log gets the masked form while the parsing
  // below uses the original.
  CDEBUG_LOG("KalvoAndroidListener-onLoginDialogCallback: " + Game::MaskLoginToken(json));
  const LoginMsg msg = ReadLoginMsg(json);
  if (onLoginDialogFunc) onLoginDialogFunc(msg);
}

void KalvoNativeListener::onSubmitGameRoleResult(const std::string& json) {
  CDEBUG_LOG("KalvoAndroidListener-onSubmitGameRoleResult: " + json);
}

void KalvoNativeListener::onExitCallback(const std::string& json) {
  CDEBUG_LOG("KalvoAndroidListener-onExitCallback: " + json);
}

void KalvoNativeListener::onServerPayCallback(const std::string& json) {
  CDEBUG_LOG("KalvoAndroidListener-onServerPayCallback: " + json);
}

void KalvoNativeListener::onPaymentCallback(const std::string& json) {
  CDEBUG_LOG("KalvoAndroidListener-onPaymentCallback: " + json);
}

KalvoNativeListener::LoginMsg KalvoNativeListener::ReadLoginMsg(const std::string& json) {
  LoginMsg failed;
  failed.status = LoginMsg::FAIL;
  // Kept apart from failed, since a read that throws midway may leave msg partly filled.
  LoginMsg msg;
  try {
    const boost::json::value value = platform::parseJson(json);
    if (!value.is_object()) return failed;
    platform::JsonCodec<LoginMsg>::read(value, msg, {});
  } catch (const platform::JsonError&) {
    return failed;
  }
  // Status 2000 without loginInfo comes out as 2001, while 2002 without loginInfo passes
  // unchanged, since only a success has to bring an account.
  if (msg.status == LoginMsg::SUCCESS && !msg.loginInfo) return failed;
  return msg;
}
