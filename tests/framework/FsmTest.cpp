// The state machine: the order of the five state operations, state change by type, and an
// error inside an enter leaving the new state current.
#include "framework/Fsm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Holds the trace for all states of one machine; the states reach it through the machine and keep
// nothing themselves.
struct Owner {
  std::vector<std::string> calls;
};

// Records each operation under Self::kName, which is looked up at compile time, so each state need
// only derive from Traced of itself and supply that constant.
template <class Self>
class Traced : public Vexil::FsmState<Owner> {
 protected:
  using Machine = Vexil::Fsm<Owner>;
  // The literal is wrapped in std::string because kName is a plain character pointer, and two of
  // those cannot be joined with a plus sign.
  void OnInit(Machine& fsm) override { fsm.Owner().calls.push_back(Self::kName + std::string(".init")); }
  void OnEnter(Machine& fsm) override { fsm.Owner().calls.push_back(Self::kName + std::string(".enter")); }
  void OnUpdate(Machine& fsm, float elapse, float realElapse) override {
    fsm.Owner().calls.push_back(Self::kName + std::string(".update ") + std::to_string(elapse) + " " +
                                std::to_string(realElapse));
  }
  void OnLeave(Machine& fsm, bool isShutdown) override {
    fsm.Owner().calls.push_back(Self::kName + std::string(isShutdown ? ".leave shutdown" : ".leave"));
  }
  void OnDestroy(Machine& fsm) override { fsm.Owner().calls.push_back(Self::kName + std::string(".destroy")); }
};

// The states are defined from last to first, since each OnUpdate names the type of its successor.
struct Third : Traced<Third> {
  static constexpr const char* kName = "third";
};
struct Second : Traced<Second> {
  static constexpr const char* kName = "second";
  void OnUpdate(Machine& fsm, float elapse, float realElapse) override {
    // Calls the base first so that the update is recorded before the change adds the leave and
    // enter entries.
    Traced::OnUpdate(fsm, elapse, realElapse);
    ChangeState<Third>(fsm);
  }
};
struct First : Traced<First> {
  static constexpr const char* kName = "first";
  void OnUpdate(Machine& fsm, float elapse, float realElapse) override {
    Traced::OnUpdate(fsm, elapse, realElapse);
    ChangeState<Second>(fsm);
  }
};
// Does not override the other operations, so the only failure it can cause is the one on being
// entered.
struct ThrowsOnEnter : Vexil::FsmState<Owner> {
  void OnEnter(Vexil::Fsm<Owner>&) override { throw std::runtime_error("enter failed"); }
};
struct GoesToThrower : Vexil::FsmState<Owner> {
  void OnUpdate(Vexil::Fsm<Owner>& fsm, float, float) override { ChangeState<ThrowsOnEnter>(fsm); }
};

// Takes the pointers by value and moves them one by one, because a braced vector list would have
// to copy them and unique_ptr cannot be copied. The fold runs from left to right, so argument
// order becomes the machine's state order.
std::vector<std::unique_ptr<Vexil::FsmState<Owner>>> states(auto... made) {
  std::vector<std::unique_ptr<Vexil::FsmState<Owner>>> list;
  (list.push_back(std::move(made)), ...);
  return list;
}

TEST(FsmTest, StatesRunTheFiveOperationsInOrderAndChangeByType) {
  Owner owner;
  auto fsm = Vexil::Fsm<Owner>::Create("procedures", owner,
                                       states(std::make_unique<First>(), std::make_unique<Second>(),
                                              std::make_unique<Third>()));
  // All states are initialised inside Create, in list order, before any of them is started.
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"first.init", "second.init", "third.init"}));
  EXPECT_FALSE(fsm->IsRunning());
  owner.calls.clear();

  fsm->Start<First>();
  fsm->Update(0.5f, 0.25f);
  fsm->Update(0.5f, 0.25f);
  // Two updates take three states from First to Third: a state entered during an update has to
  // wait for the next one before it is updated itself.
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Third>());
  fsm->Update(1.0f, 1.0f);
  // Third was entered during the second update, whose 0.5 is not counted for it, so its time is
  // just this 1.0.
  EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 1.0f);
  fsm->Shutdown();

  // Elapsed and real time arrive in the order given to Update. At shutdown only the current state
  // is left, and then all are destroyed in list order.
  EXPECT_EQ(owner.calls, (std::vector<std::string>{
                             "first.enter", "first.update 0.500000 0.250000", "first.leave", "second.enter",
                             "second.update 0.500000 0.250000", "second.leave", "third.enter",
                             "third.update 1.000000 1.000000", "third.leave shutdown", "first.destroy",
                             "second.destroy", "third.destroy"}));
  EXPECT_TRUE(fsm->IsDestroyed());
  EXPECT_FALSE(fsm->IsRunning());
}

TEST(FsmTest, AnErrorInsideEnterLeavesTheNewStateCurrent) {
  Owner owner;
  auto fsm = Vexil::Fsm<Owner>::Create(
      "f", owner, states(std::make_unique<GoesToThrower>(), std::make_unique<ThrowsOnEnter>()));
  fsm->Start<GoesToThrower>();
  EXPECT_THROW(fsm->Update(0.1f, 0.1f), std::runtime_error);
  // The new state becomes current before its OnEnter runs, and the exception does not bring the
  // previous one back.
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<ThrowsOnEnter>());

  auto direct = Vexil::Fsm<Owner>::Create("g", owner, states(std::make_unique<ThrowsOnEnter>()));
  EXPECT_THROW(direct->Start<ThrowsOnEnter>(), std::runtime_error);
  EXPECT_EQ(direct->CurrentState(), direct->GetState<ThrowsOnEnter>());
  // A throwing entrance does not undo Start: the machine counts as running, with that state
  // current.
  EXPECT_TRUE(direct->IsRunning());
}

TEST(FsmTest, MisuseIsRefused) {
  Owner owner;
  EXPECT_THROW(Vexil::Fsm<Owner>::Create("empty", owner, {}), std::invalid_argument);
  // States are found by their type, so a second one of the same type could not be told from the
  // first.
  EXPECT_THROW(Vexil::Fsm<Owner>::Create("twice", owner, states(std::make_unique<Third>(), std::make_unique<Third>())),
               std::invalid_argument);

  auto fsm = Vexil::Fsm<Owner>::Create("f", owner, states(std::make_unique<First>()));
  EXPECT_FALSE(fsm->HasState<Second>());
  EXPECT_THROW(fsm->Start<Second>(), std::invalid_argument);
  // The refused start leaves the machine as it was, which is why the proper Start on the next line
  // still succeeds.
  EXPECT_FALSE(fsm->IsRunning());
  fsm->Start<First>();
  EXPECT_THROW(fsm->Start<First>(), std::logic_error);
  // First changes to Second on update, which this machine does not hold: First stays.
  EXPECT_THROW(fsm->Update(0.1f, 0.1f), std::invalid_argument);
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<First>());
}

}  // namespace
