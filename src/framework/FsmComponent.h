// FsmComponent: the state-machine component. It owns every state machine, named per owner
// type, and runs their updates once per frame (phase 3) with the frame's game and real time
// steps; destroying the component shuts every machine down.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/Fsm.h"
#include "framework/FrameworkComponent.h"

namespace Vexil {

class FsmComponent : public FrameworkComponent {
 public:
  static constexpr const char* kTypeName = "Vexil.FsmComponent";

  ~FsmComponent() override;

  // Creates a machine (every state's OnInit runs here). Throws std::invalid_argument when the
  // owner type already has a machine of that name, or for bad states (Fsm::Create).
  template <class TOwner>
  Fsm<TOwner>* CreateFsm(const std::string& name, TOwner& owner,
                         std::vector<std::unique_ptr<FsmState<TOwner>>> states) {
    if (Find(typeid(TOwner), name) != nullptr) {
      throw std::invalid_argument("Already exist FSM '" + name + "'.");
    }
    auto made = Fsm<TOwner>::Create(name, owner, std::move(states));
    Fsm<TOwner>* raw = made.get();
    m_Fsms.push_back(std::move(made));
    return raw;
  }
  template <class TOwner>
  Fsm<TOwner>* GetFsm(const std::string& name = {}) const {
    return static_cast<Fsm<TOwner>*>(Find(typeid(TOwner), name));
  }
  template <class TOwner>
  bool HasFsm(const std::string& name = {}) const {
    return Find(typeid(TOwner), name) != nullptr;
  }
  // Shuts the machine down and drops it (after the current update pass when called from one).
  bool DestroyFsm(FsmBase* fsm);
  int Count() const;

 protected:
  void update() override;
  void onDestroy() override;

 private:
  FsmBase* Find(std::type_index ownerType, const std::string& name) const;
  void DropDestroyed();

  std::vector<std::unique_ptr<FsmBase>> m_Fsms;
  bool m_Updating = false;
};

}  // namespace Vexil
