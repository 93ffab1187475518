// MachineState<TOwner>: one state of a finite state machine owned by a TOwner.
// The machine calls its five operations in this order over its life: OnInit (once, when the
// machine is created), OnEnter (each time the machine changes to it), OnUpdate (once per
// frame while current), OnLeave (when the machine changes away or shuts down), OnDestroy
// (when the machine is destroyed).
#pragma once

#include <typeindex>

namespace Vexil {

template <class TOwner>
class StateMachine;

template <class TOwner>
class MachineState {
 public:
  virtual ~MachineState() = default;

 protected:
  MachineState() = default;
  friend class StateMachine<TOwner>;

  virtual void OnInit(StateMachine<TOwner>& machine) { (void)machine; }
  virtual void OnEnter(StateMachine<TOwner>& machine) { (void)machine; }
  virtual void OnUpdate(StateMachine<TOwner>& machine, float gameDelta, float realDelta) {
    (void)machine, (void)gameDelta, (void)realDelta;
  }
  virtual void OnLeave(StateMachine<TOwner>& machine, bool shuttingDown) { (void)machine, (void)shuttingDown; }
  virtual void OnDestroy(StateMachine<TOwner>& machine) { (void)machine; }

  // Changes the machine to the state of type TState (a state of this machine).
  template <class TState>
  void ChangeState(StateMachine<TOwner>& machine) {
    machine.ChangeState(typeid(TState));
  }
  void ChangeState(StateMachine<TOwner>& machine, std::type_index stateType) { machine.ChangeState(stateType); }
};

}  // namespace Vexil
