// The reflection invoker against direct calls, with 10,000 types registered beside the one
// called (as a game with many reflected types would have):
//   CallByName     AdvancedDynamicInvoker::InvokeStaticMethod by names: type look-up, method
//                  choice, one argument converted (int32 to int64), the call, the boxed result
//   CallByMethod   the same through a method descriptor taken once (no look-ups)
//   DirectCall     the same function called directly with the same arguments (the baseline)
// and type look-up by qualified name in registries of 100 and of 10,000 types, for the same
// 100 names (the look-up must not grow with the number of types).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/RatioReporter.h"
#include "common/Smoke.h"
#include "hotfix/AdvancedDynamicInvoker.h"
#include "platform/reflection/Reflect.h"
#include "platform/types/TypeRegistry.h"

namespace {

using Game::AdvancedDynamicInvoker;
using platform::Value;

constexpr int kManyTypes = 10000;
constexpr int kFewTypes = 100;
// A smoke run registers a tenth of the types.
int manyTypes() { return vexil_bench::sized(kManyTypes, kManyTypes / 10); }
constexpr const char* kAssembly = "Bench.Runtime";

struct Score : platform::Reflected {
  // What a game's helper typically does: some text built from its arguments.
  static std::string Format(const std::string& player, std::int64_t points) {
    return player + " scored " + std::to_string(points);
  }
  int Next() { return ++value; }
  int value = 0;
};

// The filler types: a constructor and a method each, as real registrations have.
struct Filler : platform::Reflected {};

void addTypes(platform::TypeRegistry& registry, int count) {
  for (int i = 0; i < count; ++i) {
    auto info = platform::TypeInfo::of<Filler>("Bench.Type" + std::to_string(i));
    info.inAssembly(kAssembly);
    platform::Reflect<Filler>(info).constructor<>().method("Format", &Score::Format);
    registry.add(std::move(info));
  }
}

void registerShared() {
  static const bool done = [] {
    auto& registry = platform::TypeRegistry::shared();
    addTypes(registry, manyTypes());
    auto score = platform::TypeInfo::of<Score>("Bench.Score");
    score.inAssembly(kAssembly);
    platform::Reflect<Score>(score).constructor<>().method("Format", &Score::Format).method("Next", &Score::Next);
    registry.add(std::move(score));
    return true;
  }();
  (void)done;
}

void BM_DirectCall(benchmark::State& state) {
  std::string player = "Ayla";
  int points = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(player);
    benchmark::DoNotOptimize(points);
    std::string text = Score::Format(player, points);
    benchmark::DoNotOptimize(text);
  }
}

void BM_CallByName(benchmark::State& state) {
  registerShared();
  const std::vector<Value> args{Value("Ayla"), Value(42)};
  for (auto _ : state) {
    Value result = AdvancedDynamicInvoker::InvokeStaticMethod(kAssembly, "Bench.Score", "Format", args);
    benchmark::DoNotOptimize(result);
  }
  if (AdvancedDynamicInvoker::InvokeStaticMethod(kAssembly, "Bench.Score", "Format", args) != Value("Ayla scored 42")) {
    state.SkipWithError("wrong result");
  }
}

void BM_CallByMethod(benchmark::State& state) {
  registerShared();
  const std::vector<Value> args{Value("Ayla"), Value(42)};
  const platform::MethodInfo& method = AdvancedDynamicInvoker::GetMethod(kAssembly, "Bench.Score", "Format", args);
  for (auto _ : state) {
    Value result = AdvancedDynamicInvoker::InvokeStaticMethod(method, args);
    benchmark::DoNotOptimize(result);
  }
}

void BM_Lookup(benchmark::State& state) {
  // A registry of its own per size, holding the same 100 names that are looked up.
  platform::TypeRegistry registry;
  addTypes(registry, state.range(0) == kManyTypes ? manyTypes() : kFewTypes);
  std::vector<std::string> names;
  for (int i = 0; i < kFewTypes; ++i) names.push_back("Bench.Type" + std::to_string(i) + ", " + kAssembly);
  std::size_t next = 0;
  for (auto _ : state) {
    const platform::TypeInfo* type = registry.findQualified(names[next]);
    benchmark::DoNotOptimize(type);
    next = next + 1 == names.size() ? 0 : next + 1;
  }
  if (!registry.findQualified(names.back())) state.SkipWithError("a name was not found");
}

BENCHMARK(BM_DirectCall);
BENCHMARK(BM_CallByName);
BENCHMARK(BM_CallByMethod);
BENCHMARK(BM_Lookup)->Arg(kFewTypes)->Arg(kManyTypes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    std::printf("%d types registered beside the one called (target: a call by name <= 10x the direct call)\n",
                manyTypes());
    r.printRatio("Call by name / direct call", "BM_CallByName", "BM_DirectCall");
    r.printRatio("Call by descriptor / direct call", "BM_CallByMethod", "BM_DirectCall");
    r.printRatio("Look-up by qualified name, 10,000 types / 100 types", "BM_Lookup/10000", "BM_Lookup/100");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
