// StateMachine<TOwner>: a finite state machine over a fixed set of states, at most one of each type.
//
//   Create(name, owner, states)   runs every state's OnInit, in list order
//   Start<T>() / Start(type)      enters the first state
//   CurrentState(), HasState<T>(), GetState<T>(), GetAllStates()
//   Update(elapse, realElapse)    the current state's OnUpdate
//   Shutdown()                    OnLeave(shuttingDown) of the current state, OnDestroy of all
//
// A state change makes the new state current before its OnEnter runs, so an error raised
// inside OnEnter leaves that state current. Frame thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/StateMachineBase.h"
#include "framework/MachineState.h"

namespace Vexil {

template <class TOwner>
class StateMachine final : public StateMachineBase {
 public:
  using State = MachineState<TOwner>;

  // Throws std::invalid_argument for no states, a null state or two states of one type.
  static std::unique_ptr<StateMachine> Create(std::string name, TOwner& owner,
                                     std::vector<std::unique_ptr<State>> states) {
    if (states.empty()) throw std::invalid_argument("State machine '" + name + "' was given no states.");
    std::unique_ptr<StateMachine> machine(new StateMachine(std::move(name), owner));
    for (auto& state : states) {
      if (!state) throw std::invalid_argument("State machine '" + machine->Name() + "' was given an empty state.");
      if (machine->Find(typeid(*state)) != nullptr) {
        throw std::invalid_argument("State machine '" + machine->Name() + "' was given two states of type '" +
                                    typeid(*state).name() + "'.");
      }
      machine->m_States.push_back(std::move(state));
    }
    for (auto& state : machine->m_States) state->OnInit(*machine);
    return machine;
  }

  TOwner& Owner() const { return *m_Owner; }
  std::type_index OwnerType() const override { return typeid(TOwner); }
  int StateCount() const override { return static_cast<int>(m_States.size()); }
  bool IsRunning() const override { return m_CurrentState != nullptr; }
  bool IsDestroyed() const override { return m_IsDestroyed; }
  float CurrentStateTime() const override { return m_CurrentStateTime; }
  State* CurrentState() const { return m_CurrentState; }

  template <class TState>
  void Start() {
    Start(typeid(TState));
  }
  // Throws std::logic_error when running or destroyed, std::invalid_argument for an unknown type.
  void Start(std::type_index stateType) {
    if (m_IsDestroyed) throw std::logic_error("State machine '" + Name() + "' is shut down and cannot start.");
    if (IsRunning()) throw std::logic_error("State machine '" + Name() + "' has already started.");
    State* state = Require(stateType);
    m_CurrentStateTime = 0;
    m_CurrentState = state;
    m_CurrentState->OnEnter(*this);
  }

  template <class TState>
  bool HasState() const {
    return Find(typeid(TState)) != nullptr;
  }
  bool HasState(std::type_index stateType) const { return Find(stateType) != nullptr; }
  template <class TState>
  TState* GetState() const {
    return static_cast<TState*>(Find(typeid(TState)));
  }
  State* GetState(std::type_index stateType) const { return Find(stateType); }
  std::vector<State*> GetAllStates() const {
    std::vector<State*> all;
    for (const auto& state : m_States) all.push_back(state.get());
    return all;
  }

  void Update(float gameDelta, float realDelta) override {
    if (m_CurrentState == nullptr || m_IsDestroyed) return;
    m_CurrentStateTime += gameDelta;
    m_CurrentState->OnUpdate(*this, gameDelta, realDelta);
  }

  void Shutdown() override {
    if (m_IsDestroyed) return;
    m_IsDestroyed = true;
    if (State* leaving = std::exchange(m_CurrentState, nullptr)) leaving->OnLeave(*this, true);
    for (auto& state : m_States) state->OnDestroy(*this);
    m_CurrentStateTime = 0;
  }

 private:
  friend class MachineState<TOwner>;

  StateMachine(std::string name, TOwner& owner) : StateMachineBase(std::move(name)), m_Owner(&owner) {}

  State* Find(std::type_index stateType) const {
    for (const auto& state : m_States) {
      if (std::type_index(typeid(*state)) == stateType) return state.get();
    }
    return nullptr;
  }
  State* Require(std::type_index stateType) const {
    State* state = Find(stateType);
    if (state == nullptr) {
      throw std::invalid_argument("State machine '" + Name() + "' holds no state of type '" + stateType.name() +
                                  "'.");
    }
    return state;
  }

  // Only states change the machine (MachineState::ChangeState).
  void ChangeState(std::type_index stateType) {
    if (m_CurrentState == nullptr) throw std::logic_error("State machine '" + Name() + "' has no current state to change from.");
    State* next = Require(stateType);
    m_CurrentState->OnLeave(*this, false);
    m_CurrentStateTime = 0;
    m_CurrentState = next;
    m_CurrentState->OnEnter(*this);
  }

  TOwner* m_Owner;
  std::vector<std::unique_ptr<State>> m_States;
  State* m_CurrentState = nullptr;
  float m_CurrentStateTime = 0;
  bool m_IsDestroyed = false;
};

}  // namespace Vexil
