#include "sdk/OrvikSdkWrapper.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/io/Resources.h"
#include "sdk/OrvikSdkSettings.h"

namespace Orvik {

OrvikSdkWrapper& OrvikSdkWrapper::getInstance() {
  static OrvikSdkWrapper instance;
  return instance;
}

platform::JavaClass& OrvikSdkWrapper::sdk() {
  if (!m_sdk) m_sdk.emplace(kJavaClass);
  return *m_sdk;
}

void OrvikSdkWrapper::setListener(OrvikSdkListener* listener) {
  m_listener = listener;
  const std::string objectName = listener != nullptr ? listener->sceneObject()->name() : std::string();
  sdk().callStatic("setListenerObject", objectName);
}

void OrvikSdkWrapper::init() { sdk().callStatic("init"); }

std::int32_t OrvikSdkWrapper::getChannelType() const {
  // Read on each call: the resource cache keeps the asset, and a reset engine loads it anew.
  const auto* settings = platform::Resources::load<OrvikSdkSettings>(OrvikSdkSettings::kAssetName);
  return settings != nullptr ? settings->ChannelType : 0;
}

}  // namespace Orvik
