/*
 * Reduces the SDK's two initialisation answers to one callback with a success flag and an error
 * text. The other twelve operations end in their log line. No login, logout or payment result is
 * stored or passed on, so code that needs one must get a hook here like onInitFunc.
 */
#include "sdk/OrvikGameJuHeNativeListener.h"

#include "framework/CDebug.h"

void OrvikGameJuHeNativeListener::onInitSuccess() {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onInitSuccess");
  // Calling an empty std::function throws, so an answer that comes before the callback is set is
  // only logged.
  if (onInitFunc) onInitFunc(true, "");
}

void OrvikGameJuHeNativeListener::onInitFailed(const Orvik::OrvikError& message) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onInitFailed");
  // errCode is dropped here, and a record without errMsg reaches the callback as an empty text.
  if (onInitFunc) onInitFunc(false, message.errMsg.value_or(""));
}

// The record carries the account's token, so printing it would put the token in the log.
void OrvikGameJuHeNativeListener::onLoginSuccess(const Orvik::OrvikUserInfo&) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onLoginSuccess");
}

void OrvikGameJuHeNativeListener::onSwitchAccountSuccess(const Orvik::OrvikUserInfo&) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onSwitchAccountSuccess");
}

void OrvikGameJuHeNativeListener::onLoginFailed(const Orvik::OrvikError&) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onLoginFailed");
}

void OrvikGameJuHeNativeListener::onLogoutSuccess() { CDEBUG_LOG("OrvikGameJuHeNativeListener -> onLogoutSuccess"); }

void OrvikGameJuHeNativeListener::onSucceed(const std::string&) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onSucceed");
}

void OrvikGameJuHeNativeListener::onFailed(const std::string&) { CDEBUG_LOG("OrvikGameJuHeNativeListener -> onFailed"); }

void OrvikGameJuHeNativeListener::onPaySuccess(const Orvik::OrvikPayResult&) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onPaySuccess");
}

void OrvikGameJuHeNativeListener::onPayFailed(const Orvik::OrvikPayResult&) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onPayFailed");
}

void OrvikGameJuHeNativeListener::onPayCancel(const Orvik::OrvikPayResult&) {
  CDEBUG_LOG("OrvikGameJuHeNativeListener -> onPayCancel");
}

void OrvikGameJuHeNativeListener::onExitSuccess() { CDEBUG_LOG("OrvikGameJuHeNativeListener -> onExitSuccess"); }

void OrvikGameJuHeNativeListener::onPrivaceAgree() { CDEBUG_LOG("OrvikGameJuHeNativeListener -> onPrivaceAgree"); }

void OrvikGameJuHeNativeListener::onPrivaceRefuse() { CDEBUG_LOG("OrvikGameJuHeNativeListener -> onPrivaceRefuse"); }
