/*
 * Routes a message, given as a method name and a text, to the member function listed under that
 * name. receiveMessage hands the table to the dispatcher and returns its result; the handlers log,
 * and the completion handler alone passes its text on.
 */
#include "sdk/FennicNativeListener.h"

#include <array>

#include "framework/CDebug.h"

namespace {

using Operation = platform::MessageOperation<FennicNativeListener>;

// A new message needs an entry here besides its member function, with the array size raised to
// match; the string has to be the name that the sender uses.
constexpr std::array<Operation, 4> kOperations{{
    {"checkPermissionOnNext", &FennicNativeListener::checkPermissionOnNext},
    {"checkPermissionComplete", &FennicNativeListener::checkPermissionComplete},
    {"checkPermissionGranted", &FennicNativeListener::checkPermissionGranted},
    {"checkPermissionDenied", &FennicNativeListener::checkPermissionDenied},
}};

}  // namespace

bool FennicNativeListener::receiveMessage(std::string_view method, const std::string& text) {
  return platform::dispatchMessage(*this, kOperations, method, text);
}

void FennicNativeListener::checkPermissionOnNext(const std::string& json) {
  CDEBUG_LOG("FennicNativeListener-checkPermissionOnNext: " + json);
}

void FennicNativeListener::checkPermissionComplete(const std::string& json) {
  CDEBUG_LOG("FennicNativeListener-checkPermissionComplete: " + json);
  if (onPermissionCompleteFunc) onPermissionCompleteFunc(json);
}

void FennicNativeListener::checkPermissionGranted(const std::string& json) {
  CDEBUG_LOG("FennicNativeListener-checkPermissionGranted: " + json);
}

void FennicNativeListener::checkPermissionDenied(const std::string& json) {
  CDEBUG_LOG("FennicNativeListener-checkPermissionDenied: " + json);
}
