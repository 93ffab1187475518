/*
 * Starts the permission check with a static Java call and waits for the answer, which comes back
 * as a message to the listener. The listener's action reaches CallPermissionComplete, which sets
 * the flag that the coroutine in Init polls.
 */
#include "sdk/FennicNativeSDK.h"

#include <boost/json/array.hpp>

#include "framework/CDebug.h"
#include "platform/core/SceneObject.h"
#include "platform/json/Json.h"

std::shared_ptr<FennicNativeSDK> FennicNativeSDK::self;

platform::Task<> FennicNativeSDK::OnCreate() {
  self = std::shared_ptr<FennicNativeSDK>(new FennicNativeSDK());
  const std::shared_ptr<FennicNativeSDK> bridge = self;
  co_await bridge->Init();
}

platform::Task<> FennicNativeSDK::Init() {
  // Keeps the bridge alive across the wait, as the lambda given to until captures a bare this.
  const std::shared_ptr<FennicNativeSDK> keep = shared_from_this();
  CDEBUG_LOG("FennicNativeSDK: OnInit");
  platform::SceneObject* object = platform::SceneObject::create(kObjectName);
  FennicNativeListener* listener = object->addComponent<FennicNativeListener>();
  object->keepAcrossSceneLoads();
  // Cleared before the SDK call; clearing it afterwards could wipe out an answer already received
  // and leave Init waiting for good.
  initPermissionTask = false;
  // In place before the SDK is called, so the completion message always finds it.
  const std::weak_ptr<FennicNativeSDK> weak = keep;
  listener->onPermissionCompleteFunc = [weak](const std::string& obj) {
    if (auto bridge = weak.lock()) bridge->CallPermissionComplete(obj);
  };

  m_fennicsdk.emplace(kJavaClass);
  const std::string permissions = platform::serializeJson(boost::json::array{kPermission});
  CDEBUG_LOG("jsong: " + permissions);
  m_fennicsdk->callStatic("checkPermission", permissions);

  co_await platform::until([this] { return initPermissionTask; });
}

void FennicNativeSDK::CallPermissionComplete(const std::string&) { initPermissionTask = true; }
