// The framework's components on a real root object: registry look-up by exact type, the base
// component's login server line, the procedure component's machine from its template
// settings, and the event component's dispatch and release to the reference pool.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/BaseComponent.h"
#include "framework/ComponentRegistry.h"
#include "framework/EventComponent.h"
#include "framework/EngineFixture.h"
#include "framework/StateMachineComponent.h"
#include "framework/LogCapture.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ReferencePool.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/types/TypeRegistry.h"
#include "vexil/BuildSettings.h"

namespace {

using vexil_test::EngineTest;

// The trace is global because procedures are made from type names in a template, which leaves a
// test no way to hand them a log of its own. The fixture empties it before each test.
std::vector<std::string> g_calls;

// Records each of the five procedure operations under the name of the concrete type. Self must
// derive from TracedProcedure<Self> and supply kName and Next; both are resolved at compile time,
// so Next needs no virtual function in the base.
template <class Self>
class TracedProcedure : public Vexil::ProcedureBase {
 protected:
  void OnInit(Vexil::ProcedureStateMachine&) override { g_calls.push_back(std::string(Self::kName) + ".init"); }
  void OnEnter(Vexil::ProcedureStateMachine&) override { g_calls.push_back(std::string(Self::kName) + ".enter"); }
  void OnUpdate(Vexil::ProcedureStateMachine& machine, float elapse, float) override {
    // The update is recorded before Next runs, because Next may change the state and so add the
    // leave and enter entries. std::to_string prints six decimals, so 0.5 appears as "0.500000".
    g_calls.push_back(std::string(Self::kName) + ".update " + std::to_string(elapse));
    static_cast<Self*>(this)->Next(machine);
  }
  void OnLeave(Vexil::ProcedureStateMachine&, bool shuttingDown) override {
    g_calls.push_back(std::string(Self::kName) + (shuttingDown ? ".leave shutdown" : ".leave"));
  }
  void OnDestroy(Vexil::ProcedureStateMachine&) override { g_calls.push_back(std::string(Self::kName) + ".destroy"); }
};

struct ProcedureB : TracedProcedure<ProcedureB> {
  static constexpr const char* kName = "B";
  void Next(Vexil::ProcedureStateMachine&) {}
};
// Asks for B on its first update, so it is updated only once per run. It is defined after
// ProcedureB because its Next names that type.
struct ProcedureA : TracedProcedure<ProcedureA> {
  static constexpr const char* kName = "A";
  void Next(Vexil::ProcedureStateMachine& machine) { ChangeState<ProcedureB>(machine); }
};

void registerTestProcedures() {
  auto& registry = platform::TypeRegistry::shared();
  // The registered text is what a template lists in its procedure fields. "Test.Missing" is
  // deliberately absent here, and the tests use it as an unknown name.
  registry.add(platform::TypeInfo::of<ProcedureA>("Test.ProcedureA", {Vexil::ProcedureBase::kTypeName}));
  registry.add(platform::TypeInfo::of<ProcedureB>("Test.ProcedureB", {Vexil::ProcedureBase::kTypeName}));
}

// The root template the way the app package writes it.
std::unique_ptr<platform::ObjectTemplate> rootTemplate(const std::string& procedureFields,
                                                       const std::string& baseFields = "{}") {
  // Both field arguments are spliced in as raw JSON text, so each must be a complete JSON object;
  // "{}" leaves the component's fields unset.
  return platform::ObjectTemplate::fromJson("Root", R"({"name": "Root", "components": [
      {"type": "Vexil.BaseComponent", "fields": )" + baseFields + R"(},
      {"type": "Vexil.StateMachineComponent", "fields": {}},
      {"type": "Vexil.ProcedureComponent", "fields": )" + procedureFields + R"(},
      {"type": "Vexil.ObjectPoolComponent", "fields": {}},
      {"type": "Vexil.EventComponent", "fields": {}}]})");
}

class FrameworkComponentsTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it registers the framework's types and builds the clock and
    // loop that frame() uses.
    EngineTest::SetUp();
    registerTestProcedures();
    // Without this, calls recorded by an earlier test would show up in this test's comparison.
    g_calls.clear();
  }
};

TEST_F(FrameworkComponentsTest, RegistryFindsComponentsByExactTypeAndForgetsDestroyedOnes) {
  // Adds nothing to BaseComponent; it exists only to have a different type that could still be
  // converted to the one looked up.
  struct SpecialBase : Vexil::BaseComponent {};
  platform::SceneObject* root = platform::SceneObject::create("Root");
  vexil_test::LogCapture log;
  root->addComponent<SpecialBase>();
  EXPECT_EQ(Vexil::ComponentRegistry::GetComponent<Vexil::BaseComponent>(), nullptr);  // derived does not match

  auto* base = root->addComponent<Vexil::BaseComponent>();
  EXPECT_EQ(Vexil::ComponentRegistry::GetComponent<Vexil::BaseComponent>(), base);
  root->addComponent<Vexil::BaseComponent>();  // a second one of the same type is refused
  EXPECT_EQ(Vexil::ComponentRegistry::GetComponent<Vexil::BaseComponent>(), base);
  // The two are SpecialBase and the first BaseComponent; the refused duplicate was never entered.
  EXPECT_EQ(Vexil::ComponentRegistry::Components().size(), 2u);
  int errors = 0;
  for (const auto& entry : log.entries()) errors += entry.level == platform::LogLevel::Error ? 1 : 0;
  // Only error entries are counted, so the components may log other lines without disturbing the
  // test. The single error belongs to the refused duplicate.
  EXPECT_EQ(errors, 1);

  platform::Object::destroy(base);
  // No frame runs between the destroy and this look-up, so the registry entry has to go at once.
  EXPECT_EQ(Vexil::ComponentRegistry::GetComponent<Vexil::BaseComponent>(), nullptr);
}

TEST_F(FrameworkComponentsTest, BaseComponentLogsTheLoginServerOfItsTemplateOrTheBuildDefault) {
  struct Case {
    const char* fields;
    std::string expected;
  };
  const Case cases[] = {
      {"{}", vexil::build::kLoginServerIP},
      {R"({"m_LoginServerIP": "192.168.7.9"})", "192.168.7.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    vexil_test::LogCapture log;
    // An empty procedure list keeps this test to the base component; whatever the procedure
    // component logs does not match the message counted below.
    auto made = rootTemplate(R"({"m_AvailableProcedureTypeNames": []})", c.fields);
    platform::SceneObject* root = made->instantiate();
    auto* base = root->getComponent<Vexil::BaseComponent>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->LoginServerIP(), c.expected);
    EXPECT_EQ(base->m_Assembly, nullptr);
    // No frame has run yet, so the line has to be written while the template is being
    // instantiated.
    EXPECT_EQ(log.count("m_LoginServerIP = " + c.expected), 1);
    platform::Object::destroy(root);
    frame();
  }
}

TEST_F(FrameworkComponentsTest, ProcedureComponentHoldsItsListedProceduresAndRunsThemInOrder) {
  vexil_test::LogCapture log;
  // The unknown name stands between two known ones, which shows that skipping it neither stops the
  // list nor loses the entry after it.
  auto made = rootTemplate(R"({"m_AvailableProcedureTypeNames": ["Test.ProcedureA", "Test.Missing", "Test.ProcedureB"],
                               "m_EntranceProcedureTypeName": "Test.ProcedureA"})");
  platform::SceneObject* root = made->instantiate();
  auto* procedures = root->getComponent<Vexil::ProcedureComponent>();
  EXPECT_EQ(procedures->CurrentProcedure(), nullptr);

  frame(0.25);  // start(): procedures made, machine created; the entrance entered at the frame's end
  ASSERT_NE(procedures->ProcedureMachine(), nullptr);
  EXPECT_EQ(procedures->Procedures().size(), 2u);
  EXPECT_TRUE(procedures->HasProcedure<ProcedureA>());
  EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure<ProcedureA>());
  EXPECT_EQ(log.count("Procedure type 'Test.Missing' is not registered and was left out."), 1);
  // Both procedures are initialised, in list order, before the entrance is entered, and the
  // entrance gets no update in the frame that enters it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.init", "B.init", "A.enter"}));

  frame(0.5);  // A's first update changes to B by type
  EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure<ProcedureB>());
  frame(0.125);
  // B was entered during the 0.5 s frame, but that time is not counted for it; only the 0.125 s of
  // its own first update is.
  EXPECT_FLOAT_EQ(procedures->CurrentProcedureTime(), 0.125f);

  platform::Object::destroy(root);
  // Destroying the root leaves the current procedure with the shutdown flag set, then destroys all
  // procedures in list order, including A, which was left long before.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.init", "B.init", "A.enter", "A.update 0.500000", "A.leave",
                                               "B.enter", "B.update 0.125000", "B.leave shutdown", "A.destroy",
                                               "B.destroy"}));
}

TEST_F(FrameworkComponentsTest, ProcedureComponentWithoutAValidEntranceRunsNothing) {
  struct Case {
    const char* fields;
    const char* entrance;
  };
  // Three ways to have no entrance: registered but not listed, listed but not registered, and no
  // fields given at all, where the name in the message is empty.
  const Case cases[] = {
      {R"({"m_AvailableProcedureTypeNames": ["Test.ProcedureA"], "m_EntranceProcedureTypeName": "Test.ProcedureB"})",
       "Test.ProcedureB"},
      {R"({"m_AvailableProcedureTypeNames": ["Game.ProcedureLaunch"], "m_EntranceProcedureTypeName": "Game.ProcedureLaunch"})",
       "Game.ProcedureLaunch"},
      {R"({})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    vexil_test::LogCapture log;
    auto made = rootTemplate(c.fields);
    platform::SceneObject* root = made->instantiate();
    // Two frames are run so that the count of one below also proves the complaint is not repeated
    // on each frame.
    frame();
    frame();
    auto* procedures = root->getComponent<Vexil::ProcedureComponent>();
    EXPECT_EQ(procedures->ProcedureMachine(), nullptr);
    EXPECT_EQ(procedures->CurrentProcedure(), nullptr);
    EXPECT_EQ(log.count("The entrance procedure '" + std::string(c.entrance) +
                        "' is not among the procedures made; the procedures do not start."),
              1);
    platform::Object::destroy(root);
    frame();
  }
}

// Clear resets value but only adds to clears, so an object taken again from the pool still tells
// how often it has been cleared.
struct Ping : Vexil::EventArgumentBase {
  static const int EventId;
  int Id() const override { return EventId; }
  void Clear() override {
    value = 0;
    ++clears;
  }
  int value = 0;
  int clears = 0;
};
const int Ping::EventId = 7001;

TEST_F(FrameworkComponentsTest, EventsDispatchByIdThenGoBackToThePoolCleared) {
  // The pool is shared by the whole process, so it is emptied first; otherwise the counts below
  // would include objects from other tests.
  Vexil::ReferencePool::ClearAll();
  auto* events = platform::SceneObject::create("Root")->addComponent<Vexil::EventComponent>();
  std::vector<int> seen;
  int sender = 0;
  // The returned handle is kept because Unsubscribe needs it together with the id. The sender is
  // only compared by address.
  auto first = events->Subscribe(Ping::EventId, [&](const void* from, Vexil::EventArgumentBase& e) {
    EXPECT_EQ(from, &sender);
    seen.push_back(static_cast<Ping&>(e).value);
  });
  // Records the negated value, so the trace shows which handler ran and in what order: value 1
  // gives 1, then -1.
  events->Subscribe(Ping::EventId, [&](const void*, Vexil::EventArgumentBase& e) { seen.push_back(-static_cast<Ping&>(e).value); });
  // Listens to a neighbouring id; a 999 in the trace would mean that events reach handlers of
  // other ids.
  events->Subscribe(Ping::EventId + 1, [&](const void*, Vexil::EventArgumentBase&) { seen.push_back(999); });

  auto now = Vexil::ReferencePool::Take<Ping>();
  now->value = 1;
  // Ownership passes to the component, which returns the event to the pool after the last handler;
  // the count of one just below confirms it.
  events->DispatchNow(&sender, std::move(now));
  EXPECT_EQ(seen, (std::vector<int>{1, -1}));
  EXPECT_EQ(Vexil::ReferencePool::UnusedCount<Ping>(), 1u);

  // Posted from another thread: queued until the component's next update.
  std::thread worker([&] {
    // Takes the very object released by the first dispatch, now on another thread, which is why
    // its clear count reaches two at the end.
    auto later = Vexil::ReferencePool::Take<Ping>();
    later->value = 2;
    events->Post(&sender, std::move(later));
  });
  // Joining before the checks guarantees that the post has finished and that nothing else touches
  // the queue while it is counted.
  worker.join();
  EXPECT_EQ(events->QueuedCount(), 1u);
  EXPECT_EQ(seen.size(), 2u);
  // Removed while the event is still queued: handlers are chosen at dispatch and not at posting,
  // so value 2 reaches only the second handler and adds just -2. A second removal finds nothing
  // and returns false.
  EXPECT_TRUE(events->Unsubscribe(Ping::EventId, first));
  EXPECT_FALSE(events->Unsubscribe(Ping::EventId, first));
  frame();
  EXPECT_EQ(seen, (std::vector<int>{1, -1, -2}));

  auto reused = Vexil::ReferencePool::Take<Ping>();
  EXPECT_EQ(reused->value, 0);
  EXPECT_EQ(reused->clears, 2);  // the same object, cleared after each dispatch
  Vexil::ReferencePool::Release(std::move(reused));
  // Leaves the process-wide pool empty for whichever test runs next.
  Vexil::ReferencePool::ClearAll();
}

TEST_F(FrameworkComponentsTest, ObjectPoolComponentAdvancesItsPoolsWithRealTime) {
  struct Shell : Vexil::PoolObject {
    using PoolObject::PoolObject;
  };
  auto* pools = platform::SceneObject::create("Root")->addComponent<Vexil::ObjectPoolComponent>();
  // The numbers are the capacity of 10 and the idle limit of 1 second.
  auto* pool = pools->CreateExclusivePool<Shell>("shells", 10, 1.0f);
  // Shorter than the 0.75 s frames used below, so each of those frames is long enough to bring on
  // a sweep.
  pool->SetSweepInterval(0.5f);
  // The name is already taken for this element type, and asking for the shared kind of pool does
  // not make it a different one.
  EXPECT_THROW(pools->CreateSharedPool<Shell>("shells", 1, 1), std::invalid_argument);
  EXPECT_EQ(pools->GetPool<Shell>("shells"), pool);
  pool->Add(std::make_unique<Shell>("a"), false);
  frame(0.75);
  // A sweep has happened, but 0.75 s of idling is still under the 1 s limit, so the object stays.
  EXPECT_EQ(pool->Count(), 1);
  frame(0.75);  // idle for 1.5 s > 1 s
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_TRUE(pools->DestroyPool(pool));
  EXPECT_FALSE(pools->HasPool<Shell>("shells"));
}

}  // namespace
