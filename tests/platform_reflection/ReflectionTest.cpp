// Reflection over the type registry: look-up by qualified name, the listing order of public
// methods (inherited ones, hiding, non-public ones left out), and the checks a reflected call
// makes before it runs (count, target, every argument's type), with results boxed back.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/Reflect.h"
#include "platform/types/TypeRegistry.h"

namespace platform {
namespace {

struct Unit : Reflected {
  Unit() = default;
  explicit Unit(std::string l) : label(std::move(l)) {}
  std::string label = "unit";
  virtual std::string Describe() const { return "unit " + label; }
  std::string Label() const { return label; }
  static int Count() { return 3; }
  void Secret() {}
};

struct Hero : Unit {
  using Unit::Unit;
  std::string Describe() const override { return "hero " + label; }
  void Rename(const std::string& name) { label = name; }
  static std::string Greet(const Unit& unit, std::optional<std::string> title) {
    return title.value_or("-") + " " + unit.label;
  }
  static std::string Share(std::shared_ptr<Unit> unit) { return unit ? unit->label : "none"; }
  static std::string Fail() { throw std::out_of_range("the hero's own error"); }
  static Value Echo(std::int64_t value) { return Value(value); }
  static SceneObject* Holder(SceneObject* object) { return object; }
};

struct Stranger : Reflected {};

void registerTestTypes(TypeRegistry& registry) {
  auto unit = TypeInfo::of<Unit>("Test.Unit");
  unit.inAssembly("Test.Core");
  Reflect<Unit>(unit)
      .constructor<>()
      .constructor<std::string>()
      .method("Describe", &Unit::Describe)
      .method("Label", &Unit::Label)
      .method("Count", &Unit::Count)
      .method("Secret", &Unit::Secret, MemberAccess::NonPublic);
  registry.add(std::move(unit));

  auto hero = TypeInfo::of<Hero>("Test.Hero", {"Test.Unit"});
  hero.inAssembly("Test.Core");
  Reflect<Hero>(hero)
      .method("Describe", &Hero::Describe)
      .method("Rename", &Hero::Rename)
      .method("Greet", &Hero::Greet)
      .method("Share", &Hero::Share)
      .method("Fail", &Hero::Fail)
      .method("Echo", &Hero::Echo)
      .method("Holder", &Hero::Holder);
  registry.add(std::move(hero));

  registry.add(TypeInfo::of<Stranger>("Test.Stranger"));  // no assembly: no qualified name
}

// The process-wide registry, as the facility is used (parameter type names come from it).
TypeRegistry& registry() {
  static const bool registered = [] {
    registerTestTypes(TypeRegistry::shared());
    return true;
  }();
  (void)registered;
  return TypeRegistry::shared();
}

const MethodInfo& method(const char* type, const char* name) {
  const auto found = registry().publicMethods(*registry().find(type), name);
  if (found.empty()) throw std::logic_error(std::string("no test method ") + name);
  return *found.front();
}

template <class E>
void expectThrows(const char* what, const std::function<void()>& call) {
  SCOPED_TRACE(what);
  EXPECT_THROW(call(), E);
}

TEST(ReflectionTest, QualifiedNamesFindTypesExactlyWhateverTheBlanksAroundTheComma) {
  const TypeInfo* hero = registry().find("Test.Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->qualifiedName(), "Test.Hero, Test.Core");
  const std::vector<std::pair<const char*, const TypeInfo*>> cases = {
      {"Test.Hero, Test.Core", hero},
      {"Test.Hero,Test.Core", hero},
      {"  Test.Hero ,   Test.Core ", hero},
      {"test.hero, Test.Core", nullptr},  // case-sensitive
      {"Test.Hero, test.core", nullptr},
      {"Test.Hero, Test.Other", nullptr},  // the type lies in another assembly
      {"Test.Hero", nullptr},
      {", Test.Core", nullptr},
      {"Test.Stranger, Test.Core", nullptr},  // registered without an assembly
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(registry().findQualified(name), expected);
  }

  // A later registration under the same name takes the qualified name over.
  TypeRegistry local;
  auto first = TypeInfo::of<Unit>("Test.Moved");
  first.inAssembly("Test.Old");
  local.add(std::move(first));
  auto second = TypeInfo::of<Hero>("Test.Moved");
  second.inAssembly("Test.New");
  const TypeInfo& moved = local.add(std::move(second));
  EXPECT_EQ(local.findQualified("Test.Moved, Test.Old"), nullptr);
  EXPECT_EQ(local.findQualified("Test.Moved, Test.New"), &moved);
}

TEST(ReflectionTest, PublicMethodsListOwnThenInheritedLeavingOutHiddenAndNonPublicOnes) {
  std::vector<std::string> listed;
  for (const MethodInfo* m : registry().publicMethods(*registry().find("Test.Hero"))) listed.push_back(m->signature());
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "Test.Hero.Describe()", "Test.Hero.Rename(text)", "Test.Hero.Greet(Test.Unit, text)",
                        "Test.Hero.Share(Test.Unit)", "Test.Hero.Fail()", "Test.Hero.Echo(int64)",
                        "Test.Hero.Holder(platform.SceneObject)", "Test.Unit.Label()", "Test.Unit.Count()"}));
  EXPECT_EQ(registry().publicMethods(*registry().find("Test.Unit"), "Secret").size(), 0u);
  EXPECT_EQ(registry().find("Test.Unit")->declaredMethods().size(), 4u);  // Secret is there, not public
  EXPECT_TRUE(method("Test.Hero", "Count").isStatic());
  EXPECT_EQ(method("Test.Hero", "Label").returnType().name(), "text");
  EXPECT_EQ(method("Test.Hero", "Rename").returnType().name(), "void");
  EXPECT_EQ(registry().publicConstructors(*registry().find("Test.Hero")).size(), 0u);  // not inherited
  EXPECT_EQ(registry().publicConstructors(*registry().find("Test.Unit")).size(), 2u);
}

TEST(ReflectionTest, CallsCheckCountTargetAndArgumentTypesBeforeAnythingRuns) {
  auto hero = std::make_shared<Hero>("Ayla");
  const Value target(hero);
  EXPECT_TRUE(method("Test.Hero", "Describe").invoke(target, {}) == Value("hero Ayla"));
  EXPECT_TRUE(method("Test.Hero", "Label").invoke(target, {}) == Value("Ayla"));  // inherited
  EXPECT_TRUE(method("Test.Hero", "Count").invoke(Value(), {}) == Value(3));      // static: no target needed

  const std::vector<Value> five{Value(5)};
  const std::vector<Value> name{Value("Bo")};
  const std::vector<Value> none;
  expectThrows<ParameterCountError>("too few", [&] { method("Test.Hero", "Rename").invoke(target, none); });
  expectThrows<ParameterCountError>("too many", [&] { method("Test.Hero", "Describe").invoke(target, name); });
  expectThrows<TargetError>("no target", [&] { method("Test.Hero", "Rename").invoke(Value(), name); });
  expectThrows<TargetError>("a target of another class",
                            [&] { method("Test.Hero", "Rename").invoke(Value(std::make_shared<Stranger>()), name); });
  expectThrows<TargetError>("a base object for a derived method",
                            [&] { method("Test.Hero", "Rename").invoke(Value(std::make_shared<Unit>()), name); });
  expectThrows<TypeMismatchError>("a number for text, never cast",
                                  [&] { method("Test.Hero", "Rename").invoke(target, five); });
  EXPECT_EQ(hero->label, "Ayla");  // nothing ran
  EXPECT_TRUE(method("Test.Hero", "Rename").invoke(target, name).isNull());
  EXPECT_EQ(hero->label, "Bo");
}

TEST(ReflectionTest, ObjectParametersTakeDerivedObjectsAndNullOnlyWhereAllowed) {
  const MethodInfo& greet = method("Test.Hero", "Greet");
  const Value hero(std::make_shared<Hero>("Ayla"));
  const std::vector<Value> derived{hero, Value("Sir")};
  EXPECT_TRUE(greet.invoke(Value(), derived) == Value("Sir Ayla"));
  const std::vector<Value> nullTitle{hero, Value()};
  EXPECT_TRUE(greet.invoke(Value(), nullTitle) == Value("- Ayla"));  // optional text takes null
  const std::vector<Value> stranger{Value(std::make_shared<Stranger>()), Value("Sir")};
  EXPECT_THROW(greet.invoke(Value(), stranger), TypeMismatchError);
  const std::vector<Value> nullUnit{Value(), Value("Sir")};
  EXPECT_THROW(greet.invoke(Value(), nullUnit), TypeMismatchError);  // a reference is never null

  const std::vector<Value> shared{hero};
  EXPECT_TRUE(method("Test.Hero", "Share").invoke(Value(), shared) == Value("Ayla"));
  const std::vector<Value> nullShared{Value()};
  EXPECT_TRUE(method("Test.Hero", "Share").invoke(Value(), nullShared) == Value("none"));

  const std::vector<Value> wide{Value(std::int64_t{1})};
  const Value echoed = method("Test.Hero", "Echo").invoke(Value(), wide);
  EXPECT_EQ(echoed.kind(), ValueKind::Int64);
  const std::vector<Value> narrow{Value(1)};  // the call itself converts nothing
  EXPECT_THROW(method("Test.Hero", "Echo").invoke(Value(), narrow), TypeMismatchError);
}

TEST(ReflectionTest, ErrorsOfTheCalledCodeReachTheCallerUnchanged) {
  EXPECT_THROW(method("Test.Hero", "Fail").invoke(Value(), {}), std::out_of_range);
}

TEST(ReflectionTest, ConstructorsMakeOwnedObjectsOfTheirType) {
  const auto constructors = registry().publicConstructors(*registry().find("Test.Unit"));
  const std::vector<Value> label{Value("Cid")};
  const Value made = constructors[1]->invoke(label);
  ASSERT_NE(made.objectAs<Unit>(), nullptr);
  EXPECT_EQ(made.objectAs<Unit>()->label, "Cid");
  EXPECT_NE(made.sharedObject(), nullptr);
  EXPECT_EQ(constructors[1]->signature(), "Test.Unit(text)");
  const std::vector<Value> number{Value(1)};
  EXPECT_THROW(constructors[1]->invoke(number), TypeMismatchError);
  EXPECT_THROW(constructors[0]->invoke(label), ParameterCountError);
}

// Engine objects are boxed as watched references: a destroyed one reads as null and is no
// longer a target or an argument.
class EngineObjectValueTest : public ::testing::Test {
 protected:
  ~EngineObjectValueTest() override { Engine::reset(); }
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  FrameLoop loop{clock};
};

TEST_F(EngineObjectValueTest, DestroyedEngineObjectsReadAsNull) {
  SceneObject* object = SceneObject::create("Holder");
  const std::vector<Value> args{Value::borrowed(object)};
  const Value returned = method("Test.Hero", "Holder").invoke(Value(), args);
  EXPECT_TRUE(returned.isEngineObject());
  EXPECT_EQ(returned.object(), object);
  EXPECT_EQ(returned.kind(), ValueKind::Object);
  EXPECT_EQ(returned.sharedObject(), nullptr);  // not owned
  // Shared ownership of an engine object is refused.
  EXPECT_THROW(method("Test.Hero", "Share").invoke(Value(), args), TypeMismatchError);

  Object::destroy(object);
  EXPECT_TRUE(returned.isNull());
  EXPECT_EQ(returned.object(), nullptr);
}

}  // namespace
}  // namespace platform
