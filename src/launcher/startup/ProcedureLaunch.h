// ProcedureLaunch: the entrance of the start-up procedures. Its entry starts the start-up
// music; its first update moves on to the version check (ProcedureCheckGameVersion).
#pragma once

#include "launcher/base/ProcedureBase.h"

namespace Game {

class ProcedureLaunch : public ProcedureBase {
 public:
  static constexpr const char* kTypeName = "Game.ProcedureLaunch";

 protected:
  void OnEnter(Vexil::ProcedureOwner& procedureOwner) override;
  void OnUpdate(Vexil::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Game
