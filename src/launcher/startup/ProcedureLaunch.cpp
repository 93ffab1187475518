#include "launcher/startup/ProcedureLaunch.h"

#include "framework/CDebug.h"
#include "launcher/base/StartBMG.h"
#include "launcher/startup/ProcedureCheckGameVersion.h"

namespace Game {

void ProcedureLaunch::OnEnter(Vexil::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  if (!StartBMG::self) {
    // The music object belongs to the first scene; without it the start-up goes on silent.
    CDEBUG_LOG_ERROR("StartBMG is missing: no start-up music");
    return;
  }
  StartBMG::self->Play();
}

void ProcedureLaunch::OnUpdate(Vexil::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  ChangeState<ProcedureCheckGameVersion>(procedureOwner);
}

}  // namespace Game
