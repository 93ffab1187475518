#include "framework/ProcedureComponent.h"

#include <memory>
#include <typeindex>

#include "framework/CDebug.h"
#include "framework/ComponentRegistry.h"
#include "framework/FsmComponent.h"
#include "platform/routine/Wait.h"
#include "platform/types/TypeRegistry.h"

namespace Vexil {

ProcedureOwner* ProcedureComponent::ProcedureFsm() const {
  // The machine lives in the state-machine component and goes with it.
  return m_FsmComponent ? m_ProcedureFsm : nullptr;
}

ProcedureBase* ProcedureComponent::CurrentProcedure() const {
  ProcedureOwner* fsm = ProcedureFsm();
  return fsm != nullptr ? static_cast<ProcedureBase*>(fsm->CurrentState()) : nullptr;
}

float ProcedureComponent::CurrentProcedureTime() const {
  ProcedureOwner* fsm = ProcedureFsm();
  return fsm != nullptr ? fsm->CurrentStateTime() : 0.0f;
}

std::vector<ProcedureBase*> ProcedureComponent::Procedures() const {
  std::vector<ProcedureBase*> all;
  ProcedureOwner* fsm = ProcedureFsm();
  if (fsm == nullptr) return all;
  for (auto* state : fsm->GetAllStates()) all.push_back(static_cast<ProcedureBase*>(state));
  return all;
}

void ProcedureComponent::start() {
  FsmComponent* fsmComponent = ComponentRegistry::GetComponent<FsmComponent>();
  if (fsmComponent == nullptr) {
    CDEBUG_LOG_ERROR("FSM manager is invalid.");
    return;
  }

  std::vector<std::unique_ptr<FsmState<ProcedureComponent>>> procedures;
  const ProcedureBase* entrance = nullptr;
  for (const std::string& typeName : m_AvailableProcedureTypeNames) {
    auto procedure = platform::TypeRegistry::shared().create<ProcedureBase>(typeName);
    if (!procedure) {
      CDEBUG_LOG_ERROR("Can not create procedure instance '" + typeName + "'.");
      continue;
    }
    if (typeName == m_EntranceProcedureTypeName) entrance = procedure.get();
    procedures.push_back(std::move(procedure));
  }
  if (entrance == nullptr) {
    CDEBUG_LOG_ERROR("Entrance procedure is invalid.");
    return;
  }

  try {
    m_ProcedureFsm = fsmComponent->CreateFsm<ProcedureComponent>("", *this, std::move(procedures));
  } catch (const std::exception& error) {
    CDEBUG_LOG_EXCEPTION(error, this);
    return;
  }
  m_FsmComponent = fsmComponent;
  startRoutine(EnterAtEndOfFrame(typeid(*entrance)));
}

// The entrance is entered once every component of the frame has started.
platform::Routine ProcedureComponent::EnterAtEndOfFrame(std::type_index entrance) {
  co_yield platform::WaitForEndOfFrame{};
  if (ProcedureOwner* fsm = ProcedureFsm(); fsm != nullptr && !fsm->IsDestroyed()) fsm->Start(entrance);
}

void ProcedureComponent::onDestroy() {
  if (m_ProcedureFsm != nullptr && m_FsmComponent) m_FsmComponent->DestroyFsm(m_ProcedureFsm);
  m_ProcedureFsm = nullptr;
  FrameworkComponent::onDestroy();
}

}  // namespace Vexil
