// ProcedureBase: a procedure, one state of the procedure component's state machine. Its
// operations are the state's five, in this order over its life: OnInit, OnEnter, OnUpdate,
// OnLeave, OnDestroy; it changes to another procedure by naming that procedure's type.
#pragma once

#include "framework/StateMachine.h"
#include "framework/MachineState.h"
#include "platform/types/Reflected.h"

namespace Vexil {

class ProcedureComponent;

// The procedure machine: its owner is the procedure component.
using ProcedureStateMachine = StateMachine<ProcedureComponent>;

class ProcedureBase : public MachineState<ProcedureComponent>, public platform::Reflected {
 public:
  static constexpr const char* kTypeName = "Vexil.ProcedureBase";
  ~ProcedureBase() override = 0;

 protected:
  ProcedureBase() = default;
};

inline ProcedureBase::~ProcedureBase() = default;

}  // namespace Vexil
