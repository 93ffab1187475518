// OrvikSdkWrapper: the launcher's side of the Orvik aggregation SDK, one shared instance. The
// SDK bridges build on it; the version check reads the channel type from it.
//
//   setListener(listener)  registers the listener component and passes the name of its scene
//                          object to the SDK's Java side, which addresses its answers there
//   init()                 starts the SDK's initialisation; the outcome arrives on a later
//                          frame as onInitSuccess or onInitFailed of the listener
//   getChannelType()       what the SDK reports for this app package; on a desktop build it
//                          comes from the settings asset "OrvikSdkSettings" (OrvikSdkSettings.h)
//
// The SDK's Java side is the class "com.nuvo.zelk.orvik.OrvikSDK" (static setListenerObject(String),
// init()). The Java calls throw platform::JavaError when they fail. Frame thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Object.h"
#include "platform/java/JavaBridge.h"
#include "sdk/OrvikSdkListener.h"

namespace Orvik {

class OrvikSdkWrapper {
 public:
  static constexpr const char* kJavaClass = "com.nuvo.zelk.orvik.OrvikSDK";

  // The one shared instance.
  static OrvikSdkWrapper& getInstance();

  void setListener(OrvikSdkListener* listener);
  void init();
  // The registered listener, null when none or destroyed.
  OrvikSdkListener* listener() const { return m_listener.get(); }

  // The channel type the SDK reports for this app package (0 when the package sets none).
  std::int32_t getChannelType() const;

 private:
  OrvikSdkWrapper() = default;
  platform::JavaClass& sdk();

  std::optional<platform::JavaClass> m_sdk;
  platform::Ref<OrvikSdkListener> m_listener;
};

}  // namespace Orvik
