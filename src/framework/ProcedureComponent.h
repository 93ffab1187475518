// ProcedureComponent: runs the app's procedures as one state machine. Its settings (fields of
// the root object's template) are the procedures' full type names and the entrance. At
// start (before its first update) it creates the procedures through the type registry and
// the machine through the state-machine component (every OnInit), and enters the entrance at
// the end of that frame; the state-machine component updates the current procedure each frame.
#pragma once

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "framework/FrameworkComponent.h"
#include "framework/ProcedureBase.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace Vexil {

class StateMachineComponent;

class ProcedureComponent : public FrameworkComponent {
 public:
  static constexpr const char* kTypeName = "Vexil.ProcedureComponent";

  // The current procedure, or null before the entrance is entered.
  ProcedureBase* CurrentProcedure() const;
  // Game time spent in the current procedure.
  float CurrentProcedureTime() const;
  template <class T>
  bool HasProcedure() const {
    return ProcedureMachine() != nullptr && ProcedureMachine()->template HasState<T>();
  }
  template <class T>
  T* GetProcedure() const {
    return ProcedureMachine() != nullptr ? ProcedureMachine()->template GetState<T>() : nullptr;
  }
  // Every procedure the machine holds, in the settings' order.
  std::vector<ProcedureBase*> Procedures() const;
  // The machine, or null when it could not be made.
  ProcedureStateMachine* ProcedureMachine() const;

  const std::vector<std::string>& AvailableProcedureTypeNames() const { return m_AvailableProcedureTypeNames; }
  const std::string& EntranceProcedureTypeName() const { return m_EntranceProcedureTypeName; }

 protected:
  void start() override;
  void onDestroy() override;

 private:
  platform::Routine EnterAtEndOfFrame(std::type_index entrance);

  std::vector<std::string> m_AvailableProcedureTypeNames;
  std::string m_EntranceProcedureTypeName;

  ProcedureStateMachine* m_ProcedureMachine = nullptr;
  platform::Ref<StateMachineComponent> m_MachineComponent;

  BOOST_DESCRIBE_CLASS(ProcedureComponent, (), (), (), (m_AvailableProcedureTypeNames, m_EntranceProcedureTypeName))
};

}  // namespace Vexil
