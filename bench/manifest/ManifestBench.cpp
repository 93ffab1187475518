// FromJson and ToJson of a 50,000-entry bundle manifest, against the baseline of Boost.JSON
// alone on the same text (parse into a value tree, serialise that tree): the ratio is what
// the mapping onto records costs on top of the JSON work itself.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdio>

#include "common/RatioReporter.h"
#include "common/Smoke.h"
#include "patchway/BundleManifest.h"

namespace {
using Patchway::Runtime::Bundle;
using Patchway::Runtime::BundleManifest;

const int kEntries = vexil_bench::sized(50000, 200);

BundleManifest makeManifest() {
  BundleManifest manifest;
  manifest.Version = "1.0.50000";
  auto& list = manifest.Bundles.emplace();
  list.reserve(static_cast<std::size_t>(kEntries));
  for (int i = 0; i < kEntries; ++i) {
    auto b = std::make_shared<Bundle>();
    b->BundleName = "bundle_" + std::to_string(i) + ".ab";
    b->Assets = std::make_shared<std::vector<std::string>>();
    for (int a = 0; a < 3; ++a) b->Assets->push_back("assets/res/group" + std::to_string(i % 97) + "/item_" + std::to_string(i) + "_" + std::to_string(a) + ".png");
    b->Dependencies = std::make_shared<std::vector<std::string>>();
    if (i > 0) b->Dependencies->push_back("bundle_" + std::to_string(i - 1) + ".ab");
    b->Hash = "0123456789abcdef0123456789abcdef";
    b->Size = 100000 + i;
    b->Group = (i % 10 == 0) ? "optional_" + std::to_string(i % 7) : "";
    b->OptionBundle = i % 10 == 0;
    list.push_back(std::move(b));
  }
  return manifest;
}

const std::string& manifestText() {
  static const std::string text = makeManifest().ToJson();
  return text;
}

void BM_FromJson(benchmark::State& state) {
  const std::string& text = manifestText();
  for (auto _ : state) benchmark::DoNotOptimize(BundleManifest::FromJson(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_Baseline_BoostParse(benchmark::State& state) {
  const std::string& text = manifestText();
  for (auto _ : state) benchmark::DoNotOptimize(boost::json::parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ToJson(benchmark::State& state) {
  const BundleManifest manifest = makeManifest();
  for (auto _ : state) benchmark::DoNotOptimize(manifest.ToJson());
}

void BM_Baseline_BoostSerialize(benchmark::State& state) {
  const boost::json::value tree = boost::json::parse(manifestText());
  for (auto _ : state) benchmark::DoNotOptimize(boost::json::serialize(tree));
}

BENCHMARK(BM_FromJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_BoostParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_BoostSerialize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    std::printf("manifest text: %zu bytes, %d entries\n", manifestText().size(), kEntries);
    r.printRatio("FromJson / Boost.JSON parse", "BM_FromJson", "BM_Baseline_BoostParse");
    r.printRatio("ToJson / Boost.JSON serialize", "BM_ToJson", "BM_Baseline_BoostSerialize");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
