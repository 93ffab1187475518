/*
 * Turns a named text message from the SDK into a typed virtual call on the listener.
 * receiveMessage picks the operation by name and, where it takes a record, parses the text first.
 * Parse errors are absorbed, so a malformed text still leads to the call.
 */
#include "sdk/OrvikSdkListener.h"

#include "platform/json/Json.h"

namespace Orvik {

namespace {

template <class Record>
Record readRecord(const std::string& text) {
  try {
    return platform::fromJson<Record>(text);
  } catch (const platform::JsonError&) {
    return Record{};
  }
}

// Keeps a plain message readable: if the text "timeout" fails to parse, the result is errCode 0
// and errMsg "timeout".
OrvikError readError(const std::string& text) {
  try {
    return platform::fromJson<OrvikError>(text);
  } catch (const platform::JsonError&) {
    OrvikError error;
    error.errMsg = text;
    return error;
  }
}

}  // namespace

// Names must match exactly, including case, and a new operation needs its own branch here.
bool OrvikSdkListener::receiveMessage(std::string_view method, const std::string& text) {
  if (method == "onInitSuccess") {
    onInitSuccess();
  } else if (method == "onInitFailed") {
    onInitFailed(readError(text));
  } else if (method == "onLoginSuccess") {
    onLoginSuccess(readRecord<OrvikUserInfo>(text));
  } else if (method == "onSwitchAccountSuccess") {
    onSwitchAccountSuccess(readRecord<OrvikUserInfo>(text));
  } else if (method == "onLoginFailed") {
    onLoginFailed(readError(text));
  } else if (method == "onLogoutSuccess") {
    onLogoutSuccess();
  } else if (method == "onSucceed") {
    onSucceed(text);
  } else if (method == "onFailed") {
    onFailed(text);
  } else if (method == "onPaySuccess") {
    // The message name decides the outcome: an unreadable text still calls onPaySuccess, with code
    // 0 and no order id.
    onPaySuccess(readRecord<OrvikPayResult>(text));
  } else if (method == "onPayFailed") {
    onPayFailed(readRecord<OrvikPayResult>(text));
  } else if (method == "onPayCancel") {
    onPayCancel(readRecord<OrvikPayResult>(text));
  } else if (method == "onExitSuccess") {
    onExitSuccess();
  } else if (method == "onPrivaceAgree") {
    onPrivaceAgree();
  } else if (method == "onPrivaceRefuse") {
    onPrivaceRefuse();
  } else {
    // Tells the caller that no operation was called.
    return false;
  }
  return true;
}

}  // namespace Orvik
