// BundleManager construction from a 50,000-entry manifest, against reading that manifest's
// JSON (the work the update flow does just before); and a synchronous LoadAsset of an asset
// whose chain is 10 bundles deep, after the first load, against the engine's cached asset
// look-up in the loaded top bundle alone. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/RatioReporter.h"
#include "common/Smoke.h"
#include "patchway/Bundle.h"
#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwayX.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/core/Asset.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform_net/DevServerFixture.h"

namespace Patchway::Runtime {
// Makes a manager the live one, as the update flow does.
class PatchwayXTestAccess {
 public:
  // The live manager is a static of PatchwayX, so it outlasts the benchmark that sets it;
  // BM_LoadAsset10Deep passes null when it is done to drop that reference.
  static void setBundleMgr(std::shared_ptr<BundleManager> manager) { PatchwayX::s_bundleMgr = std::move(manager); }
};
}  // namespace Patchway::Runtime

namespace {
using namespace Patchway::Runtime;
namespace fs = std::filesystem;

// A smoke run builds 200 entries; the benchmark's name and the manifest's version string stay as
// they are.
const int kEntries = vexil_bench::sized(50000, 200);
constexpr int kDepth = 10;

// The app folders in a temporary folder.
struct Folder {
  devtest::TempFolder root;
  Folder() {
    platform::AppFolders::setPersistentDataFolder(root.path() / "persistent");
    platform::AppFolders::setPackageAssetsFolder(root.path() / "package");
  }
};

// The folders are set up on the first call and shared from then on. Benchmarks call this just for
// that effect, before anything that uses the app folders.
Folder& folder() {
  static Folder made;
  return made;
}

// "d<i>.ab", built by appending (g++ 12 at -O3 warns falsely on a literal + a temporary).
std::string deepName(int i) { return std::string("d").append(std::to_string(i)).append(".ab"); }

std::shared_ptr<BundleManifest> makeManifest() {
  auto manifest = std::make_shared<BundleManifest>();
  manifest->Version = "1.0.50000";
  auto& list = manifest->Bundles.emplace();
  list.reserve(static_cast<std::size_t>(kEntries));
  for (int i = 0; i < kEntries; ++i) {
    auto b = std::make_shared<Bundle>();
    b->BundleName = "bundle_" + std::to_string(i) + ".ab";
    b->Assets = std::make_shared<std::vector<std::string>>();
    // Three asset paths per bundle, unique through the bundle index and `a`: i = 100 gives
    // "assets/res/group3/item_100_0.png" to "..._2.png", since 100 % 97 is 3.
    for (int a = 0; a < 3; ++a) {
      b->Assets->push_back("assets/res/group" + std::to_string(i % 97) + "/item_" + std::to_string(i) + "_" + std::to_string(a) + ".png");
    }
    b->Dependencies = std::make_shared<std::vector<std::string>>();
    // Dependencies point to lower indices, so the graph has no cycle. Bundle 0 has none, bundle 1
    // has bundle_0, bundle 2 names bundle_1 twice (2 - 1 and 2 / 2), and bundle 10 has bundle_9
    // and bundle_5.
    if (i > 0) b->Dependencies->push_back("bundle_" + std::to_string(i - 1) + ".ab");
    if (i > 1) b->Dependencies->push_back("bundle_" + std::to_string(i / 2) + ".ab");
    b->Hash = "0123456789abcdef0123456789abcdef";
    b->Size = 100000 + i;
    // One bundle in ten is optional and falls into one of seven groups: i = 20 gives "optional_6",
    // i = 21 an empty group.
    b->Group = (i % 10 == 0) ? "optional_" + std::to_string(i % 7) : "";
    b->OptionBundle = i % 10 == 0;
    list.push_back(std::move(b));
  }
  return manifest;
}

// The text is made once, so both benchmarks parse the same JSON and neither times its
// serialisation.
const std::string& manifestText() {
  static const std::string text = makeManifest()->ToJson();
  return text;
}

void BM_Construct50k(benchmark::State& state) {
  folder();
  // Two separate parses give the manager two distinct manifests with equal content.
  const auto remote = BundleManifest::FromJson(manifestText());
  const auto local = BundleManifest::FromJson(manifestText());
  for (auto _ : state) {
    auto manager = std::make_shared<BundleManager>(local, remote);
    benchmark::DoNotOptimize(manager.get());
    state.PauseTiming();  // destruction is not construction
    manager.reset();
    state.ResumeTiming();
  }
}

void BM_Baseline_ManifestFromJson(benchmark::State& state) {
  const std::string& text = manifestText();
  // The parsed result is a temporary that dies within the iteration, so its release is part of the
  // baseline's time.
  for (auto _ : state) benchmark::DoNotOptimize(BundleManifest::FromJson(text));
}

// d0 -> d1 -> ... -> d9, each bundle a file in the persistent bundle folder, recorded locally.
std::shared_ptr<BundleManager> deepManager() {
  const fs::path bundles = PatchwayX::LocalBundlePath();
  platform::Files::createFolders(bundles);
  auto remote = std::make_shared<BundleManifest>();
  auto& list = remote->Bundles.emplace();
  for (int i = 0; i < kDepth; ++i) {
    platform::BundleWriter writer;
    const std::string path = std::string("deep/d").append(std::to_string(i)).append(".txt");
    writer.add(platform::AssetKind::Text, path, std::string_view("payload"));
    const auto bytes = writer.bytes();
    const std::string name = deepName(i);
    // The file name equals the BundleName recorded below, which ties the manifest entry to its
    // file.
    platform::Files::replaceAtomically(bundles / name, bytes);
    auto b = std::make_shared<Bundle>();
    b->BundleName = name;
    b->Assets = std::make_shared<std::vector<std::string>>(std::vector<std::string>{path});
    b->Dependencies = std::make_shared<std::vector<std::string>>();
    // The last bundle ends the chain: for i = 9, 10 < 10 is false and its list stays empty.
    if (i + 1 < kDepth) b->Dependencies->push_back(deepName(i + 1));
    b->Hash = std::string("h").append(std::to_string(i));
    list.push_back(std::move(b));
  }
  // One manifest serves as both local and remote, so no hash can differ between the two sides.
  auto manager = std::make_shared<BundleManager>(remote, remote);
  PatchwayXTestAccess::setBundleMgr(manager);
  return manager;
}

void BM_LoadAsset10Deep(benchmark::State& state) {
  folder();
  const auto manager = deepManager();
  // The first load happens outside the timed loop, which then measures repeats alone. After
  // SkipWithError the loop body does not run.
  if (manager->LoadAsset<platform::TextAsset>("deep/d0.txt") == nullptr) state.SkipWithError("first load failed");
  for (auto _ : state) benchmark::DoNotOptimize(manager->LoadAsset<platform::TextAsset>("deep/d0.txt"));
  PatchwayXTestAccess::setBundleMgr(nullptr);
  platform::AssetBundle::unloadAll(true);
}

void BM_Baseline_BundleLoadAsset(benchmark::State& state) {
  folder();
  // Reads the d0.ab that deepManager wrote into the shared folder, so BM_LoadAsset10Deep has to
  // run first; the registration order below sees to that.
  platform::AssetBundle* bundle = platform::AssetBundle::loadFromFile(PatchwayX::LocalBundlePath() + "/d0.ab");
  bundle->loadAsset<platform::TextAsset>("deep/d0.txt");
  for (auto _ : state) benchmark::DoNotOptimize(bundle->loadAsset<platform::TextAsset>("deep/d0.txt"));
  platform::AssetBundle::unloadAll(true);
}

// The two runs of a pair share a unit, because RatioReporter::ratio divides the times as reported,
// without converting them.
BENCHMARK(BM_Construct50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ManifestFromJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAsset10Deep)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Baseline_BundleLoadAsset)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    auto print = [&](const char* label, const char* run, const char* base) {
      // The ratio is empty when either run is absent, for instance under a name filter, and then
      // its line is left out.
      if (const auto ratio = r.ratio(run, base)) std::printf("%s: ratio %.2f\n", label, *ratio);
    };
    print("construction / manifest FromJson", "BM_Construct50k", "BM_Baseline_ManifestFromJson");
    print("LoadAsset, 10-deep chain / bundle loadAsset", "BM_LoadAsset10Deep", "BM_Baseline_BundleLoadAsset");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
