// StateMachineComponent: the state-machine component. It owns every state machine, named per owner
// type, and runs their updates once per frame (phase 3) with the frame's game and real time
// steps; destroying the component shuts every machine down.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/StateMachine.h"
#include "framework/FrameworkComponent.h"

namespace Vexil {

class StateMachineComponent : public FrameworkComponent {
 public:
  static constexpr const char* kTypeName = "Vexil.StateMachineComponent";

  ~StateMachineComponent() override;

  // Creates a machine (every state's OnInit runs here). Throws std::invalid_argument when the
  // owner type already has a machine of that name, or for bad states (StateMachine::Create).
  template <class TOwner>
  StateMachine<TOwner>* CreateMachine(const std::string& name, TOwner& owner,
                         std::vector<std::unique_ptr<MachineState<TOwner>>> states) {
    if (Find(typeid(TOwner), name) != nullptr) {
      throw std::invalid_argument("A state machine named '" + name + "' already exists for this owner type.");
    }
    auto made = StateMachine<TOwner>::Create(name, owner, std::move(states));
    StateMachine<TOwner>* raw = made.get();
    m_Machines.push_back(std::move(made));
    return raw;
  }
  template <class TOwner>
  StateMachine<TOwner>* GetMachine(const std::string& name = {}) const {
    return static_cast<StateMachine<TOwner>*>(Find(typeid(TOwner), name));
  }
  template <class TOwner>
  bool HasMachine(const std::string& name = {}) const {
    return Find(typeid(TOwner), name) != nullptr;
  }
  // Shuts the machine down and drops it (after the current update pass when called from one).
  bool DestroyMachine(StateMachineBase* machine);
  int Count() const;

 protected:
  void update() override;
  void onDestroy() override;

 private:
  StateMachineBase* Find(std::type_index ownerType, const std::string& name) const;
  void DropDestroyed();

  std::vector<std::unique_ptr<StateMachineBase>> m_Machines;
  bool m_Updating = false;
};

}  // namespace Vexil
