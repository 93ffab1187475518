#include "framework/BaseComponent.h"

#include <algorithm>

#include "framework/CDebug.h"
#include "platform/core/Time.h"
#include "vexil/BuildSettings.h"

namespace Vexil {

BaseComponent::BaseComponent() : m_LoginServerIP(vexil::build::kLoginServerIP) {}

void BaseComponent::awake() {
  FrameworkComponent::awake();
  m_Assembly = nullptr;
  CDEBUG_LOG("m_LoginServerIP = " + m_LoginServerIP);
  SetGameSpeed(m_GameSpeed);
}

void BaseComponent::SetGameSpeed(float speed) {
  m_GameSpeed = std::max(0.0f, speed);
  platform::Time::setTimeScale(m_GameSpeed);
}

}  // namespace Vexil
