// Fetching many small files and a few large ones from a local devserver: through WebRequest
// (one at a time, and 32 in flight) against the curl command line (one process per file,
// one after another), in the same run. Prints curl's time over ours for each batch.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/RatioReporter.h"
#include "platform/net/WebRequest.h"
#include "platform_net/DevServerFixture.h"

extern char** environ;

namespace {

constexpr int kSmallCount = 2000;
constexpr std::size_t kSmallSize = 1024;
constexpr int kLargeCount = 20;
constexpr std::size_t kLargeSize = 8u << 20;

struct Site {
  devtest::TempFolder root;
  std::unique_ptr<devtest::DevServer> server;
  std::vector<std::string> small, large;

  Site() {
    std::mt19937 random(1);
    auto bytes = [&](std::size_t size) {
      std::string data(size, '\0');
      for (char& c : data) c = static_cast<char>(random());
      return data;
    };
    for (int i = 0; i < kSmallCount; ++i) root.write("small/" + std::to_string(i) + ".bin", bytes(kSmallSize));
    for (int i = 0; i < kLargeCount; ++i) root.write("large/" + std::to_string(i) + ".bin", bytes(kLargeSize));
    server = std::make_unique<devtest::DevServer>(devtest::DevServerOptions{.root = root.path()});
    for (int i = 0; i < kSmallCount; ++i) small.push_back(server->url("/small/" + std::to_string(i) + ".bin"));
    for (int i = 0; i < kLargeCount; ++i) large.push_back(server->url("/large/" + std::to_string(i) + ".bin"));
  }
};

Site& site() {
  static Site instance;
  return instance;
}

void check(const platform::WebRequest& request, benchmark::State& state) {
  if (request.result() != platform::WebResult::Success) state.SkipWithError(request.error().c_str());
}

std::uint64_t fetchOneByOne(const std::vector<std::string>& urls, benchmark::State& state) {
  std::uint64_t bytes = 0;
  for (const std::string& url : urls) {
    auto request = platform::WebRequest::get(url);
    request->send();
    request->waitFor(std::chrono::seconds(30));
    check(*request, state);
    bytes += request->data().size();
  }
  return bytes;
}

std::uint64_t fetchInFlight(const std::vector<std::string>& urls, std::size_t window, benchmark::State& state) {
  std::uint64_t bytes = 0;
  std::deque<platform::WebRequest::Ptr> flying;
  auto finishOldest = [&] {
    flying.front()->waitFor(std::chrono::seconds(30));
    check(*flying.front(), state);
    bytes += flying.front()->data().size();
    flying.pop_front();
  };
  for (const std::string& url : urls) {
    if (flying.size() == window) finishOldest();
    flying.push_back(platform::WebRequest::get(url));
    flying.back()->send();
  }
  while (!flying.empty()) finishOldest();
  return bytes;
}

void curlOneByOne(const std::vector<std::string>& urls, benchmark::State& state) {
  for (const std::string& url : urls) {
    std::vector<std::string> args{"curl", "-sf", "-o", "/dev/null", url};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start curl");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("curl failed");
  }
}

void BM_Small_WebRequest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fetchOneByOne(site().small, state));
  state.SetItemsProcessed(state.iterations() * kSmallCount);
}
void BM_Small_WebRequest32(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fetchInFlight(site().small, 32, state));
  state.SetItemsProcessed(state.iterations() * kSmallCount);
}
void BM_Small_CurlCli(benchmark::State& state) {
  for (auto _ : state) curlOneByOne(site().small, state);
  state.SetItemsProcessed(state.iterations() * kSmallCount);
}
void BM_Large_WebRequest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fetchOneByOne(site().large, state));
  state.SetBytesProcessed(state.iterations() * kLargeCount * static_cast<std::int64_t>(kLargeSize));
}
void BM_Large_CurlCli(benchmark::State& state) {
  for (auto _ : state) curlOneByOne(site().large, state);
  state.SetBytesProcessed(state.iterations() * kLargeCount * static_cast<std::int64_t>(kLargeSize));
}

BENCHMARK(BM_Small_WebRequest)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Small_WebRequest32)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Small_CurlCli)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Large_WebRequest)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Large_CurlCli)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  site();  // build the files and start the server outside the timed loops
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    for (const auto& [baseline, ours] : {std::pair{"BM_Small_CurlCli", "BM_Small_WebRequest"},
                                         std::pair{"BM_Small_CurlCli", "BM_Small_WebRequest32"},
                                         std::pair{"BM_Large_CurlCli", "BM_Large_WebRequest"}}) {
      if (const auto ratio = r.ratio(baseline, ours)) std::printf("%s / %s = %.2f\n", baseline, ours, *ratio);
    }
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
