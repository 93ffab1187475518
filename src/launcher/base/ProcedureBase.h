// Game::ProcedureBase: the common base of the launcher's start-up procedures, on the
// framework's procedure state machine (registered as "Game.ProcedureBase"). It adds nothing:
// each procedure overrides the operations it needs and calls the base operation first.
#pragma once

#include "framework/ProcedureBase.h"

namespace Game {

class ProcedureBase : public Vexil::ProcedureBase {
 public:
  static constexpr const char* kTypeName = "Game.ProcedureBase";
  ~ProcedureBase() override = 0;

 protected:
  ProcedureBase() = default;
};

inline ProcedureBase::~ProcedureBase() = default;

}  // namespace Game
