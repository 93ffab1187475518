// ProcedureLaunch: the entrance of the start-up procedures. Its entry starts the start-up
// music; its first update moves on to the version check (ProcedureCheckGameVersion).
#pragma once

#include "launcher/base/ProcedureBase.h"

namespace Game {

class ProcedureLaunch : public ProcedureBase {
 public:
  static constexpr const char* kTypeName = "Game.ProcedureLaunch";

 protected:
  void OnEnter(Vexil::ProcedureStateMachine& procedureOwner) override;
  void OnUpdate(Vexil::ProcedureStateMachine& procedureOwner, float gameDelta, float realDelta) override;
};

}  // namespace Game
