#include "launcher/startup/ProcedureLaunch.h"

#include "framework/CDebug.h"
#include "launcher/base/StartBMG.h"
#include "launcher/startup/ProcedureCheckGameVersion.h"

namespace Game {

void ProcedureLaunch::OnEnter(Vexil::ProcedureStateMachine& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  if (!StartBMG::self) {
    // The music object belongs to the first scene; without it the start-up goes on silent.
    CDEBUG_LOG_ERROR("StartBMG is missing: no start-up music");
    return;
  }
  StartBMG::self->Play();
}

void ProcedureLaunch::OnUpdate(Vexil::ProcedureStateMachine& procedureOwner, float gameDelta, float realDelta) {
  ProcedureBase::OnUpdate(procedureOwner, gameDelta, realDelta);
  ChangeState<ProcedureCheckGameVersion>(procedureOwner);
}

}  // namespace Game
