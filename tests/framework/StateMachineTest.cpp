// The state machine: the order of the five state operations, state change by type, and an
// error inside an enter leaving the new state current.
#include "framework/StateMachine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One instance per test gathers the calls of all states, so their relative order can be read from
// a single list.
struct Owner {
  std::vector<std::string> calls;
};

// The derived type passes itself as Self and supplies kName. Two states that used the same name
// could not be told apart in the trace.
template <class Self>
class Traced : public Vexil::MachineState<Owner> {
 protected:
  using Machine = Vexil::StateMachine<Owner>;
  void OnInit(Machine& machine) override { machine.Owner().calls.push_back(Self::kName + std::string(".init")); }
  void OnEnter(Machine& machine) override { machine.Owner().calls.push_back(Self::kName + std::string(".enter")); }
  void OnUpdate(Machine& machine, float elapse, float realElapse) override {
    // Both times are recorded, so a machine that swapped them or passed one twice would be
    // noticed; std::to_string writes 0.5 as "0.500000".
    machine.Owner().calls.push_back(Self::kName + std::string(".update ") + std::to_string(elapse) + " " +
                                std::to_string(realElapse));
  }
  void OnLeave(Machine& machine, bool shuttingDown) override {
    machine.Owner().calls.push_back(Self::kName + std::string(shuttingDown ? ".leave shutdown" : ".leave"));
  }
  void OnDestroy(Machine& machine) override { machine.Owner().calls.push_back(Self::kName + std::string(".destroy")); }
};

// Keeps the inherited OnUpdate and so asks for no further change, which makes it the end of the
// chain.
struct Third : Traced<Third> {
  static constexpr const char* kName = "third";
};
struct Second : Traced<Second> {
  static constexpr const char* kName = "second";
  void OnUpdate(Machine& machine, float elapse, float realElapse) override {
    // The qualified call records the update and has to stay ahead of ChangeState; in the other
    // order, the trace would show the leave before the update that caused it.
    Traced::OnUpdate(machine, elapse, realElapse);
    ChangeState<Third>(machine);
  }
};
struct First : Traced<First> {
  static constexpr const char* kName = "first";
  void OnUpdate(Machine& machine, float elapse, float realElapse) override {
    Traced::OnUpdate(machine, elapse, realElapse);
    ChangeState<Second>(machine);
  }
};
struct ThrowsOnEnter : Vexil::MachineState<Owner> {
  void OnEnter(Vexil::StateMachine<Owner>&) override { throw std::runtime_error("enter failed"); }
};
// Reaches the throwing state through an ordinary change, so the exception has to travel out
// through Update and not through Start.
struct GoesToThrower : Vexil::MachineState<Owner> {
  void OnUpdate(Vexil::StateMachine<Owner>& machine, float, float) override { ChangeState<ThrowsOnEnter>(machine); }
};

// Accepts any number of owning pointers to different state types and turns them into one list of
// the base type. Ownership moves along with them, and the order of the arguments is kept.
std::vector<std::unique_ptr<Vexil::MachineState<Owner>>> states(auto... made) {
  std::vector<std::unique_ptr<Vexil::MachineState<Owner>>> list;
  (list.push_back(std::move(made)), ...);
  return list;
}

TEST(StateMachineTest, StatesRunTheFiveOperationsInOrderAndChangeByType) {
  Owner owner;
  auto machine = Vexil::StateMachine<Owner>::Create("procedures", owner,
                                       states(std::make_unique<First>(), std::make_unique<Second>(),
                                              std::make_unique<Third>()));
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"first.init", "second.init", "third.init"}));
  // Creating the machine initialises its states but enters none, so it has no running state until
  // Start.
  EXPECT_FALSE(machine->IsRunning());
  // Drops the init entries already checked, so that the long comparison below begins with the
  // first enter.
  owner.calls.clear();

  machine->Start<First>();
  machine->Update(0.5f, 0.25f);
  // The first update moved the machine to Second, which is updated only now and in turn moves it
  // to Third.
  machine->Update(0.5f, 0.25f);
  EXPECT_EQ(machine->CurrentState(), machine->GetState<Third>());
  machine->Update(1.0f, 1.0f);
  // The time restarts with each state; a total over the whole run would be 2.0 here.
  EXPECT_FLOAT_EQ(machine->CurrentStateTime(), 1.0f);
  // Leaves Third with the shutdown flag set and destroys every state, so a state can tell the end
  // of the machine from an ordinary change.
  machine->Shutdown();

  EXPECT_EQ(owner.calls, (std::vector<std::string>{
                             "first.enter", "first.update 0.500000 0.250000", "first.leave", "second.enter",
                             "second.update 0.500000 0.250000", "second.leave", "third.enter",
                             "third.update 1.000000 1.000000", "third.leave shutdown", "first.destroy",
                             "second.destroy", "third.destroy"}));
  EXPECT_TRUE(machine->IsDestroyed());
  EXPECT_FALSE(machine->IsRunning());
}

TEST(StateMachineTest, AnErrorInsideEnterLeavesTheNewStateCurrent) {
  Owner owner;
  auto machine = Vexil::StateMachine<Owner>::Create(
      "f", owner, states(std::make_unique<GoesToThrower>(), std::make_unique<ThrowsOnEnter>()));
  machine->Start<GoesToThrower>();
  // Update does not swallow the exception; the caller gets it with its own type.
  EXPECT_THROW(machine->Update(0.1f, 0.1f), std::runtime_error);
  // The switch is complete by the time OnEnter throws, so later calls act on the new state and not
  // on the one that asked for the change.
  EXPECT_EQ(machine->CurrentState(), machine->GetState<ThrowsOnEnter>());

  auto direct = Vexil::StateMachine<Owner>::Create("g", owner, states(std::make_unique<ThrowsOnEnter>()));
  EXPECT_THROW(direct->Start<ThrowsOnEnter>(), std::runtime_error);
  EXPECT_EQ(direct->CurrentState(), direct->GetState<ThrowsOnEnter>());
  // Differs from a refused Start, which leaves the machine stopped: here the start was accepted
  // and only the entering failed.
  EXPECT_TRUE(direct->IsRunning());
}

TEST(StateMachineTest, MisuseIsRefused) {
  Owner owner;
  // A machine needs at least one state, so the empty list is rejected at creation and not at
  // Start.
  EXPECT_THROW(Vexil::StateMachine<Owner>::Create("empty", owner, {}), std::invalid_argument);
  // Look-up goes by type, so each type may occur only once; the names and contents of the states
  // play no part.
  EXPECT_THROW(Vexil::StateMachine<Owner>::Create("twice", owner, states(std::make_unique<Third>(), std::make_unique<Third>())),
               std::invalid_argument);

  auto machine = Vexil::StateMachine<Owner>::Create("f", owner, states(std::make_unique<First>()));
  EXPECT_FALSE(machine->HasState<Second>());
  // Starting with a type the machine does not hold is an argument error, whereas starting twice,
  // below, is a logic error.
  EXPECT_THROW(machine->Start<Second>(), std::invalid_argument);
  EXPECT_FALSE(machine->IsRunning());
  machine->Start<First>();
  // The second start is refused even though it names the state that is already current.
  EXPECT_THROW(machine->Start<First>(), std::logic_error);
  // First changes to Second on update, which this machine does not hold: First stays.
  EXPECT_THROW(machine->Update(0.1f, 0.1f), std::invalid_argument);
  // The failed change leaves the machine usable, with its former state still current.
  EXPECT_EQ(machine->CurrentState(), machine->GetState<First>());
}

}  // namespace
