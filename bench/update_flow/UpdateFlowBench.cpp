// The start-up update as the app runs it (60 frames a second, the build's window of requests in
// flight) syncing releases from nginx, beside the curl command line fetching the same files in the
// same run: one process over every URL (curl -K) and eight transfers at once (curl --parallel
// --parallel-max 8).
//
//   BM_Flow/N          vexil-flowrunner syncs release N into an empty folder
//   BM_CurlK/N         curl -K: one process, every URL, one after another
//   BM_CurlParallel/N  curl -K --parallel --parallel-max 8
//   BM_FlowNothing/N   a run of the same manifests with nothing to fetch
//   BM_ManifestWrite/N one atomic rewrite of a local manifest of N entries
//
// Releases: 500, 2,000 and 8,000 bundles of 100 KB, and (N = 200) 200 bundles of 2 MB. Each run
// is a child process; wall time, CPU time (cpu_s) and peak memory (peak_MB) are kept for each.
// Printed at the end: the flow's time over each curl's, CPU and memory beside them, and the peak
// memory of a run with nothing to fetch beside the manifest text. Needs nginx (skipped without it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "support/NginxServer.h"
#include "vexil/BuildSettings.h"

namespace {

namespace fs = std::filesystem;
using Patchway::Runtime::Bundle;
using Patchway::Runtime::BundleManifest;

constexpr std::size_t kBundleSize = 100 * 1000;
constexpr std::size_t kLargeSize = 2u << 20;
constexpr int kLargeCount = 200;  // the release of large bundles is "n200"
constexpr int kMaxBundles = 8000;
const fs::path kResources = fs::path(vexil::build::kSourceDir) / "samples/package/Resources";

std::size_t sizeOf(int release) { return release == kLargeCount ? kLargeSize : kBundleSize; }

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

std::shared_ptr<Bundle> entry(int i, std::size_t size, const std::string& tag) {
  auto bundle = std::make_shared<Bundle>();
  const std::string n = std::to_string(i);
  bundle->BundleName = "bundle_" + tag + n + ".ab";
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

// The releases "n<N>" under one nginx root (the 100 KB lines hard-link one set of files).
struct Site {
  devtest::TempFolder root, work;
  std::unique_ptr<testsupport::NginxServer> server;
  std::map<int, std::vector<std::string>> files;  // per release: the bundle paths under the root
  std::map<int, std::uintmax_t> manifestBytes;    // per release: the size of its manifest text

  Site() {
    const fs::path pool = root.path() / "pool";
    std::vector<std::shared_ptr<Bundle>> all;
    std::string bytes(kBundleSize, '\0');
    for (int i = 0; i < kMaxBundles; ++i) {
      all.push_back(entry(i, kBundleSize, ""));
      fill(bytes, static_cast<std::uint64_t>(i) + 7);
      writeFile(pool / downloadName(*all.back()), bytes);
    }
    for (int n : {500, 2000, 8000}) {
      std::vector<std::shared_ptr<Bundle>> entries(all.begin(), all.begin() + n);
      for (const auto& bundle : entries) fs::create_hard_link(pool / downloadName(*bundle), folderOf(n) / downloadName(*bundle));
      publish(n, entries);
    }
    std::vector<std::shared_ptr<Bundle>> large;
    std::string big(kLargeSize, '\0');
    for (int i = 0; i < kLargeCount; ++i) {
      large.push_back(entry(i, kLargeSize, "large_"));
      fill(big, static_cast<std::uint64_t>(i) + 99);
      writeFile(folderOf(kLargeCount) / downloadName(*large.back()), big);
    }
    publish(kLargeCount, large);
    testsupport::openToEveryone(root.path());
    if (const auto binary = testsupport::findNginx()) server = std::make_unique<testsupport::NginxServer>(*binary, root.path(), 512);
    ::sync();  // the runs flush their own writes, not these
  }
  fs::path folderOf(int n) const {
    const fs::path folder = root.path() / ("n" + std::to_string(n)) / "Bundles/Android";
    fs::create_directories(folder);
    return folder;
  }
  void publish(int n, const std::vector<std::shared_ptr<Bundle>>& entries) {
    BundleManifest manifest;
    manifest.Version = "1.0." + std::to_string(n);
    manifest.Bundles.emplace(entries);
    for (const auto& bundle : entries) files[n].push_back("/n" + std::to_string(n) + "/Bundles/Android/" + downloadName(*bundle));
    const std::string text = manifest.ToJson();
    writeFile(folderOf(n) / "PatchManifest.json", text);
    manifestBytes[n] = text.size();
  }
};

Site& site() {
  static Site instance;
  return instance;
}

struct ChildRun {
  double seconds = 0;
  vexil_bench::ProgramUsage usage;
  int exitCode = -1;
  std::string output;
};

ChildRun runChild(std::vector<std::string> args, const fs::path& outputFile) {
  ChildRun run;
  fs::remove(outputFile);  // a child that does not start leaves no output of an earlier run
  const auto started = std::chrono::steady_clock::now();
  run.exitCode = vexil_bench::runProgram(std::move(args), outputFile.string(), &run.usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::ifstream in(outputFile);
  run.output.assign(std::istreambuf_iterator<char>(in), {});
  // The flow runner reports its own peak (VmHWM: its own address space).
  const auto at = run.output.find("peak-rss-kb ");
  if (at != std::string::npos) run.usage.peakMB = std::stod(run.output.substr(at + 12)) / 1024.0;
  return run;
}

// Runs the flow for a release into `persistent`, paced at 60 frames a second like the app;
// empties the folder first unless `keep`.
ChildRun runFlow(int n, const fs::path& persistent, bool keep = false) {
  if (!keep) fs::remove_all(persistent);
  ::sync();  // nothing of earlier runs left to flush
  fs::create_directories(persistent);
  const fs::path package = site().work.path() / "package";
  fs::create_directories(package);
  return runChild({VEXIL_FLOWRUNNER_PATH, "--persistent", persistent.string(), "--package", package.string(),
                   "--resources", kResources.string(), "--root", site().server->baseUrl(), "--sub",
                   "n" + std::to_string(n), "--fps", "60"},
                  site().work.path() / "flow.out");
}

std::string lastLine(const std::string& text) {
  auto end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

bool needsServer(benchmark::State& state) {
  if (site().server) return true;
  state.SkipWithError("nginx not found (/usr/sbin/nginx)");
  return false;
}

void keep(benchmark::State& state, double seconds, const vexil_bench::ProgramUsage& usage, double& cpu, double& peak) {
  state.SetIterationTime(seconds);
  cpu = usage.cpuSeconds;
  peak = std::max(peak, usage.peakMB);
}

void BM_Flow(benchmark::State& state) {
  if (!needsServer(state)) return;
  const int n = static_cast<int>(state.range(0));
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ChildRun run = runFlow(n, site().work.path() / "flow");
    if (run.exitCode != 0) {
      state.SkipWithError(("flow run failed: " + lastLine(run.output)).c_str());
      return;
    }
    keep(state, run.seconds, run.usage, cpu, peak);
  }
  state.counters["cpu_s"] = cpu;
  state.counters["peak_MB"] = peak;
  state.SetBytesProcessed(state.iterations() * n * static_cast<std::int64_t>(sizeOf(n)));
}

// curl over the release's files into an empty folder; `parallel`: eight transfers at once.
void curlRun(benchmark::State& state, bool parallel) {
  if (!needsServer(state)) return;
  const int n = static_cast<int>(state.range(0));
  const fs::path out = site().work.path() / "curl";
  const fs::path config = site().work.path() / "curl.cfg";
  {
    std::ofstream cfg(config);
    int i = 0;
    for (const std::string& path : site().files[n])
      cfg << "url = \"" << site().server->url(path) << "\"\noutput = \"" << (out / std::to_string(i++)).string() << "\"\n";
  }
  std::vector<std::string> args = {"curl", "-s", "-f", "-K", config.string()};
  if (parallel) args.insert(args.end(), {"--parallel", "--parallel-max", "8"});
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    fs::remove_all(out);
    fs::create_directories(out);
    ::sync();
    const ChildRun run = runChild(args, site().work.path() / "curl.out");
    if (run.exitCode != 0) {
      state.SkipWithError("curl failed");
      return;
    }
    keep(state, run.seconds, run.usage, cpu, peak);
  }
  state.counters["cpu_s"] = cpu;
  state.counters["peak_MB"] = peak;
  state.SetBytesProcessed(state.iterations() * n * static_cast<std::int64_t>(sizeOf(n)));
}

void BM_CurlK(benchmark::State& state) { curlRun(state, false); }
void BM_CurlParallel(benchmark::State& state) { curlRun(state, true); }

// A run that finds everything present (the folder synced once beforehand): what the runner and
// the release's manifests cost without any download.
void BM_FlowNothing(benchmark::State& state) {
  if (!needsServer(state)) return;
  const int n = static_cast<int>(state.range(0));
  const fs::path persistent = site().work.path() / ("nothing" + std::to_string(n));
  runFlow(n, persistent);  // everything is there afterwards: later runs list nothing
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ChildRun run = runFlow(n, persistent, true);
    if (run.exitCode != 0 || run.output.find("confirm") != std::string::npos) {
      state.SkipWithError("the no-op run was not one");
      return;
    }
    keep(state, run.seconds, run.usage, cpu, peak);
  }
  state.counters["cpu_s"] = cpu;
  state.counters["peak_MB"] = peak;
  state.counters["manifest_MB"] = static_cast<double>(site().manifestBytes[n]) / (1024.0 * 1024.0);
}

void BM_ManifestWrite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BundleManifest manifest;
  manifest.Version = "1.0";
  manifest.Bundles.emplace();
  for (int i = 0; i < n; ++i) manifest.Bundles->push_back(entry(i, kBundleSize, ""));
  const fs::path file = site().work.path() / "manifest/PatchManifest.json";
  fs::create_directories(file.parent_path());
  for (auto _ : state) manifest.WriteToFile(file);
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

// Three runs each, medians reported: the disk is shared with whatever else the machine does.
#define VEXIL_RELEASES Arg(500)->Arg(2000)->Arg(8000)->Arg(kLargeCount)
BENCHMARK(BM_Flow)->VEXIL_RELEASES->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlK)->VEXIL_RELEASES->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlParallel)->VEXIL_RELEASES->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowNothing)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestWrite)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

double secondsOf(const vexil_bench::RatioReporter& reporter, const std::string& name) {
  return reporter.time(name).value_or(0) / 1000.0;
}
double counterOf(const vexil_bench::RatioReporter& reporter, const std::string& name, const char* counter) {
  return reporter.counter(name, counter).value_or(0);
}

void summary(const vexil_bench::RatioReporter& r) {
  for (int n : {500, 2000, 8000, kLargeCount}) {
    const std::string arg = "/" + std::to_string(n);
    const double flow = secondsOf(r, "BM_Flow" + arg), curlK = secondsOf(r, "BM_CurlK" + arg),
                 par = secondsOf(r, "BM_CurlParallel" + arg);
    if (flow <= 0 || curlK <= 0 || par <= 0) continue;
    std::printf("%d x %s: flow %.2f s (cpu %.2f s, %.1f MB), curl -K %.2f s (cpu %.2f s, %.1f MB), "
                "curl --parallel %.2f s (cpu %.2f s, %.1f MB); flow / curl -K = %.2f, flow / curl --parallel = %.2f\n",
                n, n == kLargeCount ? "2 MB" : "100 KB", flow, counterOf(r, "BM_Flow" + arg, "cpu_s"),
                counterOf(r, "BM_Flow" + arg, "peak_MB"), curlK, counterOf(r, "BM_CurlK" + arg, "cpu_s"),
                counterOf(r, "BM_CurlK" + arg, "peak_MB"), par, counterOf(r, "BM_CurlParallel" + arg, "cpu_s"),
                counterOf(r, "BM_CurlParallel" + arg, "peak_MB"), flow / curlK, flow / par);
  }
  for (int n : {500, 2000, 8000}) {
    const std::string name = "BM_FlowNothing/" + std::to_string(n);
    const double peak = counterOf(r, name, "peak_MB"), text = counterOf(r, name, "manifest_MB");
    if (peak > 0)
      std::printf("nothing to fetch, %d bundles: peak %.1f MB; manifest text %.2f MB; target 2 x text + 12 = %.1f MB\n", n,
                  peak, text, 2 * text + 12);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  site();  // the files and the server, outside the timed runs
  vexil_bench::RatioReporter reporter(summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
