#include "framework/ProcedureComponent.h"

#include <memory>
#include <typeindex>

#include "framework/CDebug.h"
#include "framework/ComponentRegistry.h"
#include "framework/StateMachineComponent.h"
#include "platform/routine/Wait.h"
#include "platform/types/TypeRegistry.h"

namespace Vexil {

ProcedureStateMachine* ProcedureComponent::ProcedureMachine() const {
  // The machine lives in the state-machine component and goes with it.
  return m_MachineComponent ? m_ProcedureMachine : nullptr;
}

ProcedureBase* ProcedureComponent::CurrentProcedure() const {
  ProcedureStateMachine* machine = ProcedureMachine();
  return machine != nullptr ? static_cast<ProcedureBase*>(machine->CurrentState()) : nullptr;
}

float ProcedureComponent::CurrentProcedureTime() const {
  ProcedureStateMachine* machine = ProcedureMachine();
  return machine != nullptr ? machine->CurrentStateTime() : 0.0f;
}

std::vector<ProcedureBase*> ProcedureComponent::Procedures() const {
  std::vector<ProcedureBase*> all;
  ProcedureStateMachine* machine = ProcedureMachine();
  if (machine == nullptr) return all;
  for (auto* state : machine->GetAllStates()) all.push_back(static_cast<ProcedureBase*>(state));
  return all;
}

void ProcedureComponent::start() {
  StateMachineComponent* machineComponent = ComponentRegistry::GetComponent<StateMachineComponent>();
  if (machineComponent == nullptr) {
    CDEBUG_LOG_ERROR("The procedures cannot run: no state-machine component is registered.");
    return;
  }

  std::vector<std::unique_ptr<MachineState<ProcedureComponent>>> procedures;
  const ProcedureBase* entrance = nullptr;
  for (const std::string& typeName : m_AvailableProcedureTypeNames) {
    auto procedure = platform::TypeRegistry::shared().create<ProcedureBase>(typeName);
    if (!procedure) {
      CDEBUG_LOG_ERROR("Procedure type '" + typeName + "' is not registered and was left out.");
      continue;
    }
    if (typeName == m_EntranceProcedureTypeName) entrance = procedure.get();
    procedures.push_back(std::move(procedure));
  }
  if (entrance == nullptr) {
    CDEBUG_LOG_ERROR("The entrance procedure '" + m_EntranceProcedureTypeName +
                     "' is not among the procedures made; the procedures do not start.");
    return;
  }

  try {
    m_ProcedureMachine = machineComponent->CreateMachine<ProcedureComponent>("", *this, std::move(procedures));
  } catch (const std::exception& error) {
    CDEBUG_LOG_EXCEPTION(error, this);
    return;
  }
  m_MachineComponent = machineComponent;
  startRoutine(EnterAtEndOfFrame(typeid(*entrance)));
}

// The entrance is entered once every component of the frame has started.
platform::Routine ProcedureComponent::EnterAtEndOfFrame(std::type_index entrance) {
  co_yield platform::WaitForEndOfFrame{};
  if (ProcedureStateMachine* machine = ProcedureMachine(); machine != nullptr && !machine->IsDestroyed()) machine->Start(entrance);
}

void ProcedureComponent::onDestroy() {
  if (m_ProcedureMachine != nullptr && m_MachineComponent) m_MachineComponent->DestroyMachine(m_ProcedureMachine);
  m_ProcedureMachine = nullptr;
  FrameworkComponent::onDestroy();
}

}  // namespace Vexil
