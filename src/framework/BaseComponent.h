// BaseComponent: the framework's base component on the root object: its settings (login
// server address, game time scale) and the code module the downloaded code runs from.
#pragma once

#include <boost/describe.hpp>
#include <string>

#include "framework/FrameworkComponent.h"

namespace Vexil {

class BaseComponent : public FrameworkComponent {
 public:
  static constexpr const char* kTypeName = "Vexil.BaseComponent";

  BaseComponent();

  // The login server's address (a setting of the root object's template; the build's default).
  const std::string& LoginServerIP() const { return m_LoginServerIP; }

  float TimeScale() const { return m_TimeScale; }
  // Sets the game time scale (0 pauses game time).
  void SetTimeScale(float speed);

  // The loaded code module of the downloaded code; nothing at creation.
  const void* m_Assembly = nullptr;

 protected:
  void onCreate() override;

 private:
  std::string m_LoginServerIP;
  float m_TimeScale = 1.0f;

  BOOST_DESCRIBE_CLASS(BaseComponent, (), (), (), (m_LoginServerIP, m_TimeScale))
};

}  // namespace Vexil
