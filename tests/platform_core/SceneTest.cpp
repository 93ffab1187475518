/*
 * Covers the life of scene objects and components: creation, activation, destruction, lookup,
 * templates and scene loading. Components defined here write their callbacks to a trace owned by
 * the fixture and reached through a global pointer, and the tests compare that trace to check
 * order. Scenes and templates are JSON files written into the fixture's folder and then loaded by
 * name. Several effects are split in two: references go empty at once while removal waits for the
 * end of the frame, and asynchronous work finishes in a later frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/types/TypeRegistry.h"

namespace platform::test {
namespace {

// Points at the trace of the running SceneTest and is null between tests.
std::vector<std::string>* g_trace = nullptr;

// The object's name is read inside onDestroy, so the component must still be attached to a usable
// object when the callback runs.
struct Marker : Behaviour {
  int destroyedCalls = 0;
  void onDestroy() override {
    ++destroyedCalls;
    if (g_trace) g_trace->push_back("onDestroy " + sceneObject()->name());
  }
};

// Records its onCreate and what it could see then.
struct Probe : Behaviour {
  // These fields are filled by name from template JSON. The Ref to an object and the Ref to a
  // component take a path inside the template, and the Ref to a template takes a resource name.
  std::string label;
  int number = 0;
  Ref<SceneObject> other;
  Ref<struct Probe> peer;
  Ref<ObjectTemplate> blueprint;
  std::string peerAtStart;
  void onCreate() override {
    // The component count includes this probe. The trace pointer is used without a check, so a
    // Probe may be created only while a SceneTest is alive.
    g_trace->push_back("onCreate " + label + " number=" + std::to_string(number) + " components=" +
                       std::to_string(sceneObject()->getComponents().size()) + " peer=" + (peer ? peer->label : "-"));
  }
  // Kept apart from the value seen in onCreate, because a peer made later in the same template is
  // absent there and present here.
  void start() override { peerAtStart = peer ? peer->label : "-"; }
};

struct DerivedProbe : Probe {};

void registerTypes() {
  // The shared registry outlives the single test, so the flag keeps the types from being added
  // again for each fixture.
  static bool done = false;
  if (done) return;
  done = true;
  auto& registry = TypeRegistry::shared();
  registry.add(TypeInfo::of<Marker>("Test.Marker", {"platform.Behaviour"}));
  auto probe = TypeInfo::of<Probe>("Test.Probe", {"platform.Behaviour"});
  // field() adds to `probe` itself, so the result of the chain can be dropped and the filled entry
  // moved into the registry afterwards.
  probe.field("label", &Probe::label)
      .field("number", &Probe::number)
      .field("other", &Probe::other)
      .field("peer", &Probe::peer)
      .field("blueprint", &Probe::blueprint);
  registry.add(std::move(probe));
  registry.add(TypeInfo::of<DerivedProbe>("Test.DerivedProbe", {"Test.Probe"}));
}

class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    registerTypes();
    g_trace = &trace;
  }
  ~SceneTest() override {
    // The reset comes first because destroying what is left can call onDestroy, which writes
    // through g_trace. The trace member is still alive in the destructor body, so those calls have
    // a valid target.
    Engine::reset();
    g_trace = nullptr;
  }
  // Scene files are read from "package", while templates go into "resources".
  void writePackage(const std::string& name, const std::string& json) {
    Files::writeAllText(folder.path() / "package" / name, json);
  }
  void writeResource(const std::string& name, const std::string& json) {
    Files::writeAllText(folder.path() / "resources" / name, json);
  }
  std::vector<std::string> trace;
};

TEST_F(SceneTest, DestroyMakesRefsAbsentAtOnceAndRemovesAtTheEndOfTheFrame) {
  auto* parent = SceneObject::create("parent");
  auto* child = SceneObject::createIn("child", nullptr, parent, true);
  auto* marker = child->addComponent<Marker>();
  Ref<SceneObject> parentRef(parent);
  Ref<SceneObject> childRef(child);
  Ref<Marker> markerRef(marker);

  // Destroying the parent takes the child and its component along: all three references are empty
  // before any frame has run.
  Object::destroy(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(markerRef.get(), nullptr);
  EXPECT_TRUE(markerRef == nullptr);
  // Reading through the raw pointer is valid here because the memory stays until the end of the
  // frame; after frame() the pointer must not be used.
  EXPECT_EQ(marker->destroyedCalls, 1);  // at once
  EXPECT_EQ(SceneObject::find("parent"), nullptr);
  // Still held by the scene until the frame ends.
  EXPECT_EQ(SceneManager::activeScene()->rootCount(), 1u);
  Object::destroy(parent);  // a second destroy is ignored
  EXPECT_EQ(marker->destroyedCalls, 1);

  frame();
  EXPECT_EQ(SceneManager::activeScene()->rootCount(), 0u);
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
  auto* object = SceneObject::create("holder");
  auto* marker = object->addComponent<Marker>();
  Object::destroy(marker);
  // Lookups skip a destroyed component straight away, though it leaves its object's list only when
  // the frame ends.
  EXPECT_EQ(object->getComponent<Marker>(), nullptr);
  frame();
  EXPECT_TRUE(object->getComponents().empty());
  EXPECT_EQ(SceneObject::find("holder"), object);
}

TEST_F(SceneTest, FindSeesActiveObjectsAndPaths) {
  auto* root = SceneObject::create("Root");
  auto* ui = SceneObject::createIn("UI", nullptr, root, true);
  SceneObject::createIn("Hidden", nullptr, root, false);
  EXPECT_EQ(SceneObject::find("UI"), ui);
  EXPECT_EQ(SceneObject::find("Root/UI"), ui);
  EXPECT_EQ(SceneObject::find("Hidden"), nullptr);
  EXPECT_EQ(SceneObject::find("Missing"), nullptr);
  // The child's own flag is untouched, but an inactive parent hides it from find(). The pointer
  // stays valid, and path() still gives its place.
  root->setActive(false);
  EXPECT_EQ(SceneObject::find("UI"), nullptr);
  EXPECT_EQ(ui->path(), "Root/UI");
}

TEST_F(SceneTest, GetComponentIsExactOrDerivedAndByRegisteredName) {
  auto* object = SceneObject::create("o");
  auto* derived = object->addComponent<DerivedProbe>();
  EXPECT_EQ(object->getComponent<Probe>(), derived);
  EXPECT_EQ(object->getComponent<Marker>(), nullptr);
  EXPECT_EQ(object->getComponent("Test.Probe"), derived);
  // Lookup by name follows the bases given at registration: DerivedProbe names Probe, and Probe
  // names the platform type.
  EXPECT_EQ(object->getComponent("platform.Behaviour"), derived);
  EXPECT_EQ(object->getComponent("Test.Marker"), nullptr);
  EXPECT_NE(object->addComponent("Test.Marker"), nullptr);
  EXPECT_EQ(object->addComponent("Test.Nothing"), nullptr);
  auto* child = SceneObject::createIn("c", nullptr, object, true);
  auto* marker = child->addComponent<Marker>();
  // The search looks at the object itself before its children. Once the object's own Marker is
  // destroyed, the same call finds the child's.
  EXPECT_EQ(object->getComponentInChildren<Marker>(), object->getComponent<Marker>());
  Object::destroy(object->getComponent<Marker>());
  EXPECT_EQ(object->getComponentInChildren<Marker>(), marker);
}

TEST_F(SceneTest, InactiveObjectsAwakeWhenFirstActivated) {
  auto* object = SceneObject::createIn("later", nullptr, nullptr, false);
  auto* probe = new Probe;
  probe->label = "p";
  // attach() takes ownership, and the raw pointer was kept to set the label first. The object is
  // inactive, so attaching does not run onCreate; the first activation does.
  object->attach(std::unique_ptr<Component>(probe));
  EXPECT_TRUE(trace.empty());
  object->setActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"onCreate p number=0 components=1 peer=-"}));
}

// The template mixes valid and faulty entries: a field that does not exist, an unknown component
// type, and text where a number belongs. None of them stops the rest. Paths begin with the root's
// own name, and the first probe points forward to a child that is made later.
const char* kTemplate = R"({
  "name": "Root", "active": true,
  "components": [
    {"type": "Test.Probe", "fields": {"label": "first", "number": 7, "peer": "Root/Child", "other": "Root/Child",
                                      "unknownField": true}},
    {"type": "Test.Unknown"},
    {"type": "Test.Probe", "fields": {"label": "second", "number": "not a number"}}
  ],
  "children": [
    {"name": "Child", "components": [{"type": "Test.Probe", "fields": {"label": "third", "peer": "Root"}}]}
  ]
})";

TEST_F(SceneTest, TemplateInstantiationCreatesEachComponentAndAwakesItBeforeTheNext) {
  auto blueprint = ObjectTemplate::fromJson("Root", kTemplate);
  SceneObject* root = blueprint->instantiate();
  ASSERT_NE(root, nullptr);
  // Each onCreate sees only the components made before it; fields are filled before onCreate;
  // a reference to a component made later is there by start().
  EXPECT_EQ(trace, (std::vector<std::string>{"onCreate first number=7 components=1 peer=-",
                                             "onCreate second number=0 components=2 peer=-",
                                             "onCreate third number=0 components=1 peer=first"}));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Unknown component type 'Test.Unknown' on 'Root'"));
  auto probes = root->getComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  SceneObject* child = root->findChild("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(probes[0]->other.get(), child);
  // A component reference given as an object path resolves to the first matching component there.
  // That is why "third", whose peer is "Root", saw "first".
  EXPECT_EQ(probes[0]->peer.get(), child->getComponent<Probe>());
  // start() runs in the frame after creation, when the whole tree exists, so the forward reference
  // now reads "third".
  frame();
  EXPECT_EQ(probes[0]->peerAtStart, "third");

  // A second instance is independent.
  SceneObject* again = blueprint->instantiate();
  EXPECT_NE(again, root);
  // Paths are resolved within each instance, so the copy refers to its own child and not to that
  // of the first.
  EXPECT_EQ(again->getComponent<Probe>()->other.get(), again->findChild("Child"));
}

TEST_F(SceneTest, InstantiateAsyncFinishesInTheNextFramesPhaseTwo) {
  auto blueprint = ObjectTemplate::fromJson("Root", kTemplate);
  auto op = blueprint->instantiateAsync();
  std::vector<int> order;
  op->onCompleted([&](InstantiateOperation& done) {
    order.push_back(1);
    EXPECT_NE(done.result(), nullptr);
  });
  op->onCompleted([&](InstantiateOperation&) { order.push_back(2); });
  EXPECT_FALSE(op->isDone());
  // The call only queues the work: no component has been created before the next frame runs.
  EXPECT_TRUE(trace.empty());
  frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // A handler added to a finished operation is called right away, so late callers need no check of
  // their own.
  op->onCompleted([&](InstantiateOperation&) { order.push_back(3); });
  EXPECT_EQ(order.back(), 3);
}

TEST_F(SceneTest, LoadSceneReplacesOpenScenesAndKeepsPersistentObjects) {
  writeResource("Blueprint.json", R"({"name": "Made", "components": [{"type": "Test.Marker"}]})");
  writePackage("First.json", R"({"name": "First", "objects": [
      {"name": "A", "components": [{"type": "Test.Marker"}]},
      {"name": "B", "components": [{"type": "Test.Probe", "fields": {"label": "b", "blueprint": "Blueprint"}}]}]})");
  // This scene gives no name of its own and takes the name it was loaded by, as checked after the
  // load.
  writePackage("Second.json", R"({"objects": [{"name": "C"}]})");

  ASSERT_TRUE(SceneManager::loadScene("First"));
  EXPECT_EQ(SceneManager::activeScene()->name(), "First");
  SceneObject* a = SceneObject::find("A");
  ASSERT_NE(a, nullptr);
  auto* probe = SceneObject::find("B")->getComponent<Probe>();
  ASSERT_TRUE(probe->blueprint);
  EXPECT_EQ(probe->blueprint->name(), "Blueprint");
  Ref<SceneObject> aRef(a);

  auto* kept = SceneObject::create("Kept");
  auto* keptChild = SceneObject::createIn("KeptChild", nullptr, kept, true);
  keptChild->keepAcrossSceneLoads();  // keeps its root
  EXPECT_TRUE(kept->isPersistent());
  EXPECT_TRUE(keptChild->isPersistent());

  ASSERT_TRUE(SceneManager::loadScene("Second"));
  // The old scene's objects count as destroyed as soon as the load returns, before any frame has
  // run.
  EXPECT_FALSE(aRef);
  EXPECT_EQ(SceneObject::find("A"), nullptr);
  EXPECT_NE(SceneObject::find("C"), nullptr);
  EXPECT_EQ(SceneObject::find("Kept"), kept);
  EXPECT_EQ(SceneManager::activeScene()->name(), "Second");
  EXPECT_EQ(SceneManager::sceneCount(), 1u);
  // The frame carries out the pending removals, and the kept tree must come through that as well.
  frame();
  EXPECT_EQ(SceneObject::find("KeptChild"), keptChild);

  EXPECT_FALSE(SceneManager::loadScene("Missing"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'Missing' could not be loaded"));
  EXPECT_FALSE(SceneManager::loadScene("../outside"));
  EXPECT_NE(SceneObject::find("C"), nullptr);  // a failed load keeps the open scene
}

TEST_F(SceneTest, SceneTemplatesAreMadeBeforeItsOwnObjectsAndMissingOnesAreLogged) {
  writeResource("Shared.json", R"({"name": "Shared", "components": [{"type": "Test.Probe", "fields": {"label": "shared"}}]})");
  writePackage("WithTemplates.json", R"({"name": "W", "templates": ["Shared", "Absent"], "objects": [
      {"name": "Own", "components": [{"type": "Test.Probe", "fields": {"label": "own"}}]}]})");

  ASSERT_TRUE(SceneManager::loadScene("WithTemplates"));
  ASSERT_GE(trace.size(), 2u);
  // rfind with position 0 can match only at the start of the string, so it tests for a prefix.
  EXPECT_EQ(trace[0].rfind("onCreate shared", 0), 0u);
  EXPECT_EQ(trace[1].rfind("onCreate own", 0), 0u);
  SceneObject* shared = SceneObject::find("Shared");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->scene(), SceneManager::activeScene());
  // A missing template is logged and the rest of the scene still loads. A "templates" entry that
  // is not a list, as in the next file, makes the whole load fail.
  EXPECT_TRUE(log.contains(LogLevel::Error, "names the template 'Absent'"));

  writePackage("BadTemplates.json", R"({"templates": "Shared", "objects": []})");
  EXPECT_FALSE(SceneManager::loadScene("BadTemplates"));
}

TEST_F(SceneTest, LoadSceneAsyncRunsHandlersInTheOrderAdded) {
  writePackage("Async.json", R"({"objects": [{"name": "Loaded"}]})");
  auto op = SceneManager::loadSceneAsync("Async");
  std::vector<std::string> order;
  // The flag is turned into text as a number, so success appears as "first 1".
  op->onCompleted([&](SceneLoadOperation& done) { order.push_back("first " + std::to_string(done.succeeded())); });
  op->onCompleted([&](SceneLoadOperation&) {
    order.push_back(SceneObject::find("Loaded") ? "second sees the scene" : "second too early");
  });
  // Nothing of the scene exists until a frame runs. The handlers are called after the objects are
  // in place, which the second one checks with find().
  EXPECT_EQ(SceneObject::find("Loaded"), nullptr);
  frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(order, (std::vector<std::string>{"first 1", "second sees the scene"}));
  EXPECT_EQ(op->scene()->name(), "Async");
}

class MemorySource final : public SceneSource {
 public:
  std::unique_ptr<SceneData> tryLoad(std::string_view path) override {
    // Null says that this source does not have the scene. A name it does not know must end that
    // way and not in an exception.
    if (path != "FromMemory") return nullptr;
    return std::make_unique<SceneData>(SceneData::parse(R"({"name": "Mem", "objects": [{"name": "M"}]})"));
  }
};

TEST_F(SceneTest, SceneSourcesArePluggable) {
  auto source = std::make_shared<MemorySource>();
  SceneManager::addSource(source);
  ASSERT_TRUE(SceneManager::loadScene("FromMemory"));
  EXPECT_NE(SceneObject::find("M"), nullptr);
  // The source is removed by the same shared pointer it was added with. The name then fails to
  // load, so the first load did not leave the scene data behind for later use.
  SceneManager::removeSource(source);
  EXPECT_FALSE(SceneManager::loadScene("FromMemory"));
}

TEST_F(SceneTest, BrokenSceneDataIsAnErrorNotACrash) {
  writePackage("Broken.json", "{ not json");
  EXPECT_FALSE(SceneManager::loadScene("Broken"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'Broken' could not be read"));
}

TEST_F(SceneTest, SetParentMovesAndRefusesCycles) {
  auto* a = SceneObject::create("a");
  auto* b = SceneObject::create("b");
  b->setParent(a);
  EXPECT_EQ(b->parent(), a);
  // A child is not counted as a root, so moving `b` under `a` leaves one root.
  EXPECT_EQ(SceneManager::activeScene()->rootCount(), 1u);
  // This would make each object the parent of the other. The call changes nothing, and `a` remains
  // a root.
  a->setParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  // A null parent puts the object back among the roots of the active scene, which makes two again.
  b->setParent(nullptr);
  EXPECT_EQ(SceneManager::activeScene()->rootCount(), 2u);
}

}  // namespace
}  // namespace platform::test
