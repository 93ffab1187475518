// The start-up update syncing many bundles from a local devserver, against the curl command line
// fetching the same files one after another (one process, one connection) in the same run.
//
//   BM_Flow/N         vexil-flowrunner syncs N bundles of 100 KB into an empty folder
//   BM_Curl/N         curl fetches the same N files into an empty folder
//   BM_FlowBig        one 100 MB bundle
//   BM_FlowNothing/N  a run of the same manifests with nothing to fetch (0: the 100 MB release)
//   BM_ManifestWrite/N  one atomic rewrite of a local manifest of N entries (what a synchronous
//                     rewrite after every bundle would cost per bundle)
//
// Each flow and curl run is a child process; the flow runner reports its own peak memory
// (peak_MB). Printed at the end: curl's time over the flow's, how the flow's time grows with N,
// peak memory beside runs with nothing to fetch, and what rewriting the manifest in line after every bundle
// would have added.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "common/RatioReporter.h"
#include "patchway/Bundle.h"
#include "patchway/BundleManifest.h"
#include "platform_net/DevServerFixture.h"
#include "vexil/BuildSettings.h"

namespace {

namespace fs = std::filesystem;
using Patchway::Runtime::Bundle;
using Patchway::Runtime::BundleManifest;

constexpr std::size_t kBundleSize = 100 * 1000;
constexpr std::size_t kBigSize = 100u << 20;
constexpr int kMaxBundles = 8000;
const fs::path kResources = fs::path(vexil::build::kSourceDir) / "samples/package/Resources";

void fill(std::string& bytes, std::uint64_t seed) {
  std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::memcpy(bytes.data() + i, &x, 8);
  }
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::shared_ptr<Bundle> entry(int i, std::size_t size) {
  auto bundle = std::make_shared<Bundle>();
  const std::string n = std::to_string(i);
  bundle->BundleName = "bundle_" + n + ".ab";
  bundle->Assets = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"assets/pack" + n + "/main.prefab", "assets/pack" + n + "/icon.png"});
  bundle->Dependencies = std::make_shared<std::vector<std::string>>();
  bundle->Hash = "0123456789abcdef0123456789ab" + std::to_string(1000 + i % 9000);
  bundle->Size = static_cast<std::int64_t>(size);
  return bundle;
}

std::string downloadName(const Bundle& bundle) {
  const std::string& name = *bundle.BundleName;
  const auto dot = name.rfind('.');
  return name.substr(0, dot) + "." + *bundle.Hash + name.substr(dot);
}

// The releases: "n<N>" lines of N bundles (hard links to one set of files) and "big".
struct Site {
  devtest::TempFolder root, work;
  std::unique_ptr<devtest::DevServer> server;
  std::map<int, std::vector<std::string>> files;  // per line: the bundle paths under the root

  Site() {
    const fs::path pool = root.path() / "pool";
    std::vector<std::shared_ptr<Bundle>> all;
    std::string bytes(kBundleSize, '\0');
    for (int i = 0; i < kMaxBundles; ++i) {
      all.push_back(entry(i, kBundleSize));
      fill(bytes, static_cast<std::uint64_t>(i) + 7);
      writeFile(pool / downloadName(*all.back()), bytes);
    }
    for (int n : {500, 2000, 8000}) {
      const fs::path folder = root.path() / ("n" + std::to_string(n)) / "Bundles/Android";
      fs::create_directories(folder);
      BundleManifest manifest;
      manifest.Version = "1.0." + std::to_string(n);
      manifest.Bundles.emplace(all.begin(), all.begin() + n);
      for (int i = 0; i < n; ++i) {
        const std::string name = downloadName(*all[static_cast<std::size_t>(i)]);
        fs::create_hard_link(pool / name, folder / name);
        files[n].push_back("/n" + std::to_string(n) + "/Bundles/Android/" + name);
      }
      writeFile(folder / "PatchManifest.json", manifest.ToJson());
    }
    {
      std::string big(kBigSize, '\0');
      fill(big, 99);
      BundleManifest manifest;
      manifest.Version = "big";
      manifest.Bundles.emplace({entry(0, kBigSize)});
      const fs::path folder = root.path() / "big/Bundles/Android";
      writeFile(folder / downloadName(*manifest.Bundles->front()), big);
      writeFile(folder / "PatchManifest.json", manifest.ToJson());
    }
    server = std::make_unique<devtest::DevServer>(devtest::DevServerOptions{.root = root.path()});
    ::sync();  // the runs flush their own writes, not these
  }
};

Site& site() {
  static Site instance;
  return instance;
}

struct ChildRun {
  double seconds = 0;
  double peakMB = 0;
  int exitCode = -1;
  std::string output;
};

ChildRun runChild(std::vector<std::string> args, const fs::path& outputFile) {
  ChildRun run;
  fs::remove(outputFile);  // a child that does not start leaves no output of an earlier run
  const auto started = std::chrono::steady_clock::now();
  run.exitCode = vexil_bench::runProgram(std::move(args), outputFile.string());
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::ifstream in(outputFile);
  run.output.assign(std::istreambuf_iterator<char>(in), {});
  // The flow runner reports its own peak (a spawned child's rusage starts from ours).
  const auto at = run.output.find("peak-rss-kb ");
  if (at != std::string::npos) run.peakMB = std::stod(run.output.substr(at + 12)) / 1024.0;
  return run;
}

// Runs the flow for a release line into `persistent`; empties it first unless `keep`.
ChildRun runFlow(const std::string& sub, const fs::path& persistent, bool keep = false) {
  if (!keep) fs::remove_all(persistent);
  ::sync();  // nothing of earlier runs left to flush
  fs::create_directories(persistent);
  const fs::path package = site().work.path() / "package";
  fs::create_directories(package);
  return runChild({VEXIL_FLOWRUNNER_PATH, "--persistent", persistent.string(), "--package", package.string(),
                   "--resources", kResources.string(), "--root", site().server->baseUrl(), "--sub", sub},
                  site().work.path() / "flow.out");
}

std::string lastLine(const std::string& text) {
  auto end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

double writesOf(const std::string& output) {
  const auto at = output.find("manifest-writes ");
  return at == std::string::npos ? 0 : std::stod(output.substr(at + 16));
}

void BM_Flow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double peak = 0, writes = 0;
  for (auto _ : state) {
    const ChildRun run = runFlow("n" + std::to_string(n), site().work.path() / "flow");
    if (run.exitCode != 0) {
      state.SkipWithError(("flow run failed: " + lastLine(run.output)).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMB);
    writes = writesOf(run.output);
  }
  state.counters["peak_MB"] = peak;
  state.counters["manifest_writes"] = writes;
  state.SetBytesProcessed(state.iterations() * n * static_cast<std::int64_t>(kBundleSize));
}

void BM_Curl(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path out = site().work.path() / "curl";
  const fs::path config = site().work.path() / "curl.cfg";
  {
    std::ofstream cfg(config);
    int i = 0;
    for (const std::string& path : site().files[n])
      cfg << "url = \"" << site().server->url(path) << "\"\noutput = \"" << (out / std::to_string(i++)).string() << "\"\n";
  }
  for (auto _ : state) {
    fs::remove_all(out);
    fs::create_directories(out);
    ::sync();
    const ChildRun run = runChild({"curl", "-s", "-f", "-K", config.string()}, site().work.path() / "curl.out");
    if (run.exitCode != 0) {
      state.SkipWithError("curl failed");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
  state.SetBytesProcessed(state.iterations() * n * static_cast<std::int64_t>(kBundleSize));
}

void BM_FlowBig(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    const ChildRun run = runFlow("big", site().work.path() / "big");
    if (run.exitCode != 0) {
      state.SkipWithError(("flow run failed: " + lastLine(run.output)).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMB);
  }
  state.counters["peak_MB"] = peak;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBigSize));
}

// A run that finds everything present (the folder synced once beforehand): what the runner and
// the release's manifests cost without any download. Arg 0 is the 100 MB release.
void BM_FlowNothing(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string sub = n == 0 ? "big" : "n" + std::to_string(n);
  const fs::path persistent = site().work.path() / ("nothing" + sub);
  runFlow(sub, persistent);  // everything is there afterwards: later runs list nothing
  double peak = 0;
  for (auto _ : state) {
    const ChildRun run = runFlow(sub, persistent, true);
    if (run.exitCode != 0 || run.output.find("confirm") != std::string::npos) {
      state.SkipWithError("the no-op run was not one");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMB);
  }
  state.counters["peak_MB"] = peak;
}

void BM_ManifestWrite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BundleManifest manifest;
  manifest.Version = "1.0";
  manifest.Bundles.emplace();
  for (int i = 0; i < n; ++i) manifest.Bundles->push_back(entry(i, kBundleSize));
  const fs::path file = site().work.path() / "manifest/PatchManifest.json";
  fs::create_directories(file.parent_path());
  for (auto _ : state) manifest.WriteToFile(file);
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

// Three runs each, medians reported: the disk is shared with whatever else the machine does.
BENCHMARK(BM_Flow)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curl)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowBig)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowNothing)->Arg(0)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestWrite)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Seconds of a run (all runs here are timed in milliseconds), 0 when it did not run.
double secondsOf(const vexil_bench::RatioReporter& reporter, const std::string& name) {
  return reporter.time(name).value_or(0) / 1000.0;
}
// A run's peak memory in MB, 0 when it did not run.
double peakOf(const vexil_bench::RatioReporter& reporter, const std::string& name) {
  return reporter.counter(name, "peak_MB").value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  site();  // the files and the server, outside the timed runs
  vexil_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int n : {500, 2000, 8000}) {
    const std::string flow = "BM_Flow/" + std::to_string(n), curl = "BM_Curl/" + std::to_string(n);
    const double f = secondsOf(reporter, flow), c = secondsOf(reporter, curl);
    if (f > 0 && c > 0)
      std::printf("%d bundles: flow %.2f s, curl %.2f s, curl / flow = %.2f, flow per bundle %.3f ms\n", n, f, c,
                  c / f, f * 1000 / n);
  }
  const double t500 = secondsOf(reporter, "BM_Flow/500"), t2000 = secondsOf(reporter, "BM_Flow/2000"),
               t8000 = secondsOf(reporter, "BM_Flow/8000");
  if (t500 > 0 && t2000 > 0 && t8000 > 0)
    std::printf("flow time growth: 500 -> 2000 bundles x%.2f, 2000 -> 8000 x%.2f (linear: x4.00)\n", t2000 / t500,
                t8000 / t2000);
  for (int n : {500, 2000, 8000}) {
    const double peak = peakOf(reporter, "BM_Flow/" + std::to_string(n));
    const double idle = peakOf(reporter, "BM_FlowNothing/" + std::to_string(n));
    if (peak > 0 && idle > 0)
      std::printf("peak memory, %d bundles: %.1f MB; a run of the same manifests with nothing to fetch: %.1f MB\n", n,
                  peak, idle);
  }
  const double big = peakOf(reporter, "BM_FlowBig"), bigIdle = peakOf(reporter, "BM_FlowNothing/0");
  if (big > 0 && bigIdle > 0)
    std::printf("peak memory, one 100 MB bundle: %.1f MB, %.1f MB over a run with nothing to fetch (%.2f x the bundle)\n",
                big, big - bigIdle, (big - bigIdle) / 100.0);
  for (int n : {500, 2000, 8000}) {
    const double write = secondsOf(reporter, "BM_ManifestWrite/" + std::to_string(n));
    if (write > 0)
      std::printf("one rewrite of a %d-entry manifest: %.2f ms; one after every bundle, in line, would add %.1f s\n", n,
                  write * 1000, write * n);
  }
  benchmark::Shutdown();
  return 0;
}
