// FsmState<TOwner>: one state of a finite state machine owned by a TOwner.
// The machine calls its five operations in this order over its life: OnInit (once, when the
// machine is created), OnEnter (each time the machine changes to it), OnUpdate (once per
// frame while current), OnLeave (when the machine changes away or shuts down), OnDestroy
// (when the machine is destroyed).
#pragma once

#include <typeindex>

namespace Vexil {

template <class TOwner>
class Fsm;

template <class TOwner>
class FsmState {
 public:
  virtual ~FsmState() = default;

 protected:
  FsmState() = default;
  friend class Fsm<TOwner>;

  virtual void OnInit(Fsm<TOwner>& fsm) { (void)fsm; }
  virtual void OnEnter(Fsm<TOwner>& fsm) { (void)fsm; }
  virtual void OnUpdate(Fsm<TOwner>& fsm, float elapseSeconds, float realElapseSeconds) {
    (void)fsm, (void)elapseSeconds, (void)realElapseSeconds;
  }
  virtual void OnLeave(Fsm<TOwner>& fsm, bool isShutdown) { (void)fsm, (void)isShutdown; }
  virtual void OnDestroy(Fsm<TOwner>& fsm) { (void)fsm; }

  // Changes the machine to the state of type TState (a state of this machine).
  template <class TState>
  void ChangeState(Fsm<TOwner>& fsm) {
    fsm.ChangeState(typeid(TState));
  }
  void ChangeState(Fsm<TOwner>& fsm, std::type_index stateType) { fsm.ChangeState(stateType); }
};

}  // namespace Vexil
