// The reflection invoker over registered types: constructor and method choice by argument
// count (the first listed wins), argument conversion, look-up by exact names, every error of
// its table, and the launcher's own types reached by name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hotfix/AdvancedDynamicInvoker.h"
#include "hotfix/LoginServerXML.h"
#include "hotfix/RegisterTypes.h"
#include "platform/reflection/Reflect.h"
#include "platform/reflection/ReflectionError.h"
#include "platform/types/TypeRegistry.h"

namespace {

using Game::AdvancedDynamicInvoker;
using platform::Value;
using Values = std::vector<Value>;

constexpr const char* kAssembly = "Test.Runtime";

struct Counter : platform::Reflected {
  Counter() = default;
  explicit Counter(int start) : value(start) {}
  Counter(std::string name, int start) : label(std::move(name)), value(start) {}
  Counter(std::string name, int start, bool) : Counter(std::move(name), start) {}

  std::string label = "counter";
  int value = 0;

  int Run() { return ++value; }
  std::string Pick(int n) const { return "int " + std::to_string(n); }
  std::string Pick(const std::string& s) const { return "text " + s; }
  void Hidden() {}
  static int Add(int a, int b) { return a + b; }
  static std::string Describe(const Counter& counter) { return counter.label; }
  static std::shared_ptr<Counter> Same(std::shared_ptr<Counter> counter) { return counter; }
  static Value Widen(std::int64_t wide) { return Value(wide); }
  static std::string Explode() { throw std::domain_error("the counter's own error"); }
};

struct SpecialCounter : Counter {
  using Counter::Counter;
  std::string Special() const { return "special " + label; }
};

struct Stranger : platform::Reflected {};

void registerOnce() {
  static const bool done = [] {
    Game::RegisterHotfixTypes();  // the launcher's own reflected types
    auto& registry = platform::TypeRegistry::shared();
    auto counter = platform::TypeInfo::of<Counter>("Test.Counter");
    counter.inAssembly(kAssembly);
    platform::Reflect<Counter>(counter)
        .constructor<>()
        .constructor<int>()
        .constructor<std::string, int>()
        .constructor<std::string, int, bool>(platform::MemberAccess::NonPublic)
        .method("Run", &Counter::Run)
        .method("Pick", static_cast<std::string (Counter::*)(int) const>(&Counter::Pick))
        .method("Pick", static_cast<std::string (Counter::*)(const std::string&) const>(&Counter::Pick))
        .method("Hidden", &Counter::Hidden, platform::MemberAccess::NonPublic)
        .method("Add", &Counter::Add)
        .method("Describe", &Counter::Describe)
        .method("Same", &Counter::Same)
        .method("Widen", &Counter::Widen)
        .method("Explode", &Counter::Explode);
    registry.add(std::move(counter));

    auto special = platform::TypeInfo::of<SpecialCounter>("Test.SpecialCounter", {"Test.Counter"});
    special.inAssembly(kAssembly);
    platform::Reflect<SpecialCounter>(special).constructor<>().method("Special", &SpecialCounter::Special);
    registry.add(std::move(special));

    auto stranger = platform::TypeInfo::of<Stranger>("Test.Stranger");
    stranger.inAssembly(kAssembly);
    platform::Reflect<Stranger>(stranger).constructor<>();
    registry.add(std::move(stranger));
    return true;
  }();
  (void)done;
}

class InvokerTest : public ::testing::Test {
 protected:
  InvokerTest() { registerOnce(); }
  static Value make(const char* type, const Values& args = {}) {
    return AdvancedDynamicInvoker::CreateInstance(kAssembly, type, args);
  }
};

TEST_F(InvokerTest, ConstructorsAreChosenByArgumentCountAndTheirArgumentsConverted) {
  // A null list and an empty one alike find the parameterless constructor.
  EXPECT_EQ(make("Test.Counter").objectAs<Counter>()->value, 0);
  EXPECT_EQ(make("Test.Counter", {Value("7")}).objectAs<Counter>()->value, 7);  // "7" read as an int32
  const Value named = make("Test.Counter", {Value("tally"), Value(2.0)});
  EXPECT_EQ(named.objectAs<Counter>()->label, "tally");
  EXPECT_EQ(named.objectAs<Counter>()->value, 2);
  const Value special = make("Test.SpecialCounter");
  EXPECT_NE(special.objectAs<SpecialCounter>(), nullptr);
  EXPECT_EQ(special.typeName(), "Test.SpecialCounter");
}

TEST_F(InvokerTest, TheFirstListedMethodWithTheArgumentCountIsTakenEvenWhenOnlyALaterOneFits) {
  const Value counter = make("Test.Counter");
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeMethod(counter, "Pick", Values{Value("5")}) == Value("int 5"));
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeMethod(counter, "Pick", Values{Value(5)}) == Value("int 5"));
  // "abc" reads as no int32: it is passed unchanged and refused, never cast.
  EXPECT_THROW(AdvancedDynamicInvoker::InvokeMethod(counter, "Pick", Values{Value("abc")}),
               platform::TypeMismatchError);
  EXPECT_EQ(AdvancedDynamicInvoker::GetMethod(kAssembly, "Test.Counter", "Pick", Values{Value("x")}).signature(),
            "Test.Counter.Pick(int32)");
}

TEST_F(InvokerTest, ArgumentsConvertToTheirParameterTypesAndObjectsPassUnchanged) {
  const Value widened =
      AdvancedDynamicInvoker::InvokeStaticMethod(kAssembly, "Test.Counter", "Widen", Values{Value(1)});
  EXPECT_EQ(widened.kind(), platform::ValueKind::Int64);
  EXPECT_TRUE(widened == Value(std::int64_t{1}));
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeStaticMethod(kAssembly, "Test.Counter", "Add",
                                                         Values{Value("2"), Value(3)}) == Value(5));

  const Value special = make("Test.SpecialCounter");
  const Value same = AdvancedDynamicInvoker::InvokeStaticMethod(kAssembly, "Test.Counter", "Same", Values{special});
  EXPECT_EQ(same.object(), special.object());  // a derived object, passed as it is
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeStaticMethod(kAssembly, "Test.Counter", "Describe", Values{special}) ==
              Value("counter"));
  const Value stranger = make("Test.Stranger");
  EXPECT_THROW(AdvancedDynamicInvoker::InvokeStaticMethod(kAssembly, "Test.Counter", "Describe", Values{stranger}),
               platform::TypeMismatchError);
}

TEST_F(InvokerTest, InstanceMethodsAreFoundOnTheRunTimeTypeIncludingInheritedOnes) {
  const Value special = make("Test.SpecialCounter", {});
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeMethod(special, "Run") == Value(1));  // inherited
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeMethod(special, "Run") == Value(2));
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeMethod(special, "Special") == Value("special counter"));

  // Through descriptors: a method taken once, called on any object of its class.
  const platform::TypeInfo& type = *platform::TypeRegistry::shared().find("Test.Counter");
  const platform::MethodInfo& run = AdvancedDynamicInvoker::GetMethod(type, "Run");
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeMethod(special, run) == Value(3));
  const platform::MethodInfo& add = AdvancedDynamicInvoker::GetMethod(kAssembly, "Test.Counter", "Add", Values{1, 2});
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeStaticMethod(add, Values{Value(2), Value("40")}) == Value(42));
}

struct Failure {
  const char* name;
  std::function<void()> call;
  std::function<bool(const std::exception&)> isExpected;
  std::string message;  // empty: not compared
};

template <class E>
bool is(const std::exception& error) {
  return dynamic_cast<const E*>(&error) != nullptr;
}

TEST_F(InvokerTest, EveryFailureIsRaisedWithItsErrorAndMessage) {
  const Value counter = make("Test.Counter");
  const Value stranger = make("Test.Stranger");
  const platform::MethodInfo& add = AdvancedDynamicInvoker::GetMethod(kAssembly, "Test.Counter", "Add", Values{1, 2});
  const platform::MethodInfo& run = AdvancedDynamicInvoker::GetMethod(kAssembly, "Test.Counter", "Run");
  using AD = AdvancedDynamicInvoker;
  const std::vector<Failure> cases = {
      {"unknown type", [] { AD::CreateInstance(kAssembly, "Test.Nope"); }, is<platform::TypeLoadError>,
       "无法加载类型: Test.Nope, Test.Runtime"},
      {"a type of another assembly", [] { AD::InvokeStaticMethod("Vexil", "Test.Counter", "Add"); },
       is<platform::TypeLoadError>, "无法加载类型: Test.Counter, Vexil"},
      {"type names are case-sensitive", [] { AD::GetMethod(kAssembly, "test.counter", "Add"); },
       is<platform::TypeLoadError>, "无法加载类型: test.counter, Test.Runtime"},
      {"no constructor with that count",
       [] {
         AD::CreateInstance(kAssembly, "Test.Counter", Values{1, 2, 3, 4});
       },
       is<platform::MissingMemberError>, "找不到匹配的构造函数"},
      {"a non-public constructor",
       [] {
         AD::CreateInstance(kAssembly, "Test.Counter", Values{"a", 1, true});
       },
       is<platform::MissingMemberError>, "找不到匹配的构造函数"},
      {"method names are case-sensitive", [&] { AD::InvokeMethod(counter, "run"); }, is<platform::MissingMemberError>,
       "找不到匹配的方法: run"},
      {"a non-public method", [&] { AD::InvokeMethod(counter, "Hidden"); }, is<platform::MissingMemberError>,
       "找不到匹配的方法: Hidden"},
      {"no method with that count", [] { AD::InvokeStaticMethod(kAssembly, "Test.Counter", "Add", Values{1}); },
       is<platform::MissingMemberError>, "找不到匹配的方法: Add"},
      {"a base type has no derived methods", [&] { AD::InvokeMethod(counter, "Special"); },
       is<platform::MissingMemberError>, "找不到匹配的方法: Special"},
      {"a boxed number has no methods", [] { AD::InvokeMethod(Value(5), "Run"); }, is<platform::MissingMemberError>,
       "找不到匹配的方法: Run"},
      {"a null instance, before any look-up", [] { AD::InvokeMethod(Value(), "NoSuchMethod"); },
       [](const std::exception& e) {
         const auto* null = dynamic_cast<const platform::ArgumentNullError*>(&e);
         return null && null->parameterName() == "instance";
       },
       ""},
      {"a null instance for a descriptor", [&] { AD::InvokeMethod(Value(), run); }, is<platform::ArgumentNullError>,
       ""},
      {"an instance method called as static", [] { AD::InvokeStaticMethod(kAssembly, "Test.Counter", "Run"); },
       is<platform::TargetError>, ""},
      {"a descriptor on an object of another type", [&] { AD::InvokeMethod(stranger, run); }, is<platform::TargetError>,
       ""},
      {"more arguments than the descriptor has parameters",
       [&] {
         AD::InvokeStaticMethod(add, Values{1, 2, 3});
       },
       is<platform::ParameterCountError>, ""},
      {"fewer arguments than the descriptor has parameters", [&] { AD::InvokeStaticMethod(add, Values{1}); },
       is<platform::ParameterCountError>, ""},
      {"more arguments for an instance descriptor", [&] { AD::InvokeMethod(counter, run, Values{1}); },
       is<platform::ParameterCountError>, ""},
      {"the called code fails", [] { AD::InvokeStaticMethod(kAssembly, "Test.Counter", "Explode"); },
       is<std::domain_error>, "the counter's own error"},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_TRUE(c.isExpected(error)) << typeid(error).name() << ": " << error.what();
      if (!c.message.empty()) {
        EXPECT_EQ(std::string(error.what()), c.message);
      }
    }
  }
}

TEST_F(InvokerTest, TheLaunchersOwnTypesAreReachedByName) {
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeStaticMethod("Vexil", "Vexil.HotPlatform", "GetPlatformPath") ==
              Value("Android"));
  const Value file = AdvancedDynamicInvoker::CreateInstance("Vexil", "Vexil.FileData");
  EXPECT_TRUE(AdvancedDynamicInvoker::InvokeMethod(file, "toString") == Value("FileData : , , 0"));
  const Value servers = AdvancedDynamicInvoker::CreateInstance("Vexil", "Vexil.LoginServerXML");
  AdvancedDynamicInvoker::InvokeMethod(servers, "Init");
  EXPECT_EQ(servers.objectAs<Vexil::LoginServerXML>()->xml_head, "a1");
}

}  // namespace
