/*
 * Applies the component's settings at creation, after the base call has registered it, and keeps
 * the stored time scale and the engine's in step.
 */
#include "framework/BaseComponent.h"

#include <algorithm>

#include "framework/CDebug.h"
#include "platform/core/Time.h"
#include "vexil/BuildSettings.h"

namespace Vexil {

BaseComponent::BaseComponent() : m_LoginServerIP(vexil::build::kLoginServerIP) {}

void BaseComponent::onCreate() {
  FrameworkComponent::onCreate();
  m_Assembly = nullptr;
  CDEBUG_LOG("m_LoginServerIP = " + m_LoginServerIP);
  // Pushes the stored scale to the engine, which otherwise would not know it until the next
  // SetTimeScale call.
  SetTimeScale(m_TimeScale);
}

void BaseComponent::SetTimeScale(float speed) {
  // Negative speeds become a pause: -0.5 is stored and applied as 0.
  m_TimeScale = std::max(0.0f, speed);
  platform::Time::setTimeScale(m_TimeScale);
}

}  // namespace Vexil
