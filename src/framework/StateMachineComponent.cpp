#include "framework/StateMachineComponent.h"

#include <algorithm>
#include <exception>

#include "framework/CDebug.h"
#include "platform/core/Time.h"

namespace Vexil {

// Machines are shut down in onDestroy; by the time of deletion their owners may be gone.
StateMachineComponent::~StateMachineComponent() = default;

StateMachineBase* StateMachineComponent::Find(std::type_index ownerType, const std::string& name) const {
  for (const auto& machine : m_Machines) {
    if (!machine->IsDestroyed() && machine->OwnerType() == ownerType && machine->Name() == name) return machine.get();
  }
  return nullptr;
}

int StateMachineComponent::Count() const {
  return static_cast<int>(std::count_if(m_Machines.begin(), m_Machines.end(), [](const auto& machine) { return !machine->IsDestroyed(); }));
}

bool StateMachineComponent::DestroyMachine(StateMachineBase* machine) {
  auto found = std::find_if(m_Machines.begin(), m_Machines.end(), [machine](const auto& owned) { return owned.get() == machine; });
  if (found == m_Machines.end() || (*found)->IsDestroyed()) return false;
  (*found)->Shutdown();
  if (!m_Updating) DropDestroyed();
  return true;
}

void StateMachineComponent::DropDestroyed() {
  m_Machines.erase(std::remove_if(m_Machines.begin(), m_Machines.end(), [](const auto& machine) { return machine->IsDestroyed(); }),
               m_Machines.end());
}

void StateMachineComponent::update() {
  const auto elapse = static_cast<float>(platform::Time::gameDelta());
  const auto realElapse = static_cast<float>(platform::Time::realDelta());
  m_Updating = true;
  // By index: a state may create a machine during the pass (it runs from the next frame).
  const std::size_t count = m_Machines.size();
  for (std::size_t i = 0; i < count; ++i) {
    StateMachineBase* machine = m_Machines[i].get();
    if (machine->IsDestroyed()) continue;
    try {
      machine->Update(elapse, realElapse);
    } catch (const std::exception& error) {
      // One failing state does not stop the other machines; the state stays as it was left.
      CDEBUG_LOG_EXCEPTION(error, this);
    }
  }
  m_Updating = false;
  DropDestroyed();
}

void StateMachineComponent::onDestroy() {
  for (auto& machine : m_Machines) machine->Shutdown();
  m_Machines.clear();
  FrameworkComponent::onDestroy();
}

}  // namespace Vexil
