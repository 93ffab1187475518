// The hot-update loader's stages on 20 stored modules of 1 MB, against the system's command
// line tools on the same files in the same run, and a warm start measured to the hand-over:
//   LoaderHashing     CheckLocalHotfixMD5 (async whole-file reads, one MD5 object)  vs  md5sum
//   LoaderDecrypt     file:// reads + CryptoMgr::AesDecrypt, one module at a time   vs  openssl enc -d
//   LoaderReads       the file:// reads alone (what the two loading stages read)
//   WarmStart         PrepareHotfixDll with nothing to download: 19 metadata modules and the
//                     game module (1 MB each), a live bundle manager of 10,000 bundles, up to
//                     the launch scene's load; its peak resident memory
// The primitives alone (Md5, Aes) against the same tools are in bench/crypto.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "common/RatioReporter.h"
#include "framework/RegisterTypes.h"
#include "hotfix/CryptoMgr.h"
#include "hotfix/ProcedureLoadHotfix.h"
#include "hotfix/RegisterTypes.h"
#include "hotfix_loader/LoaderTestAccess.h"
#include "launcher/base/NativeScreensRegister.h"
#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "patchway/RegisterTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/crypto/Aes.h"
#include "platform/io/AppFolders.h"
#include "platform/net/WebRequest.h"
#include "platform/runtime/MetadataImage.h"
#include "platform/runtime/SupplementaryMetadata.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform_net/DevServerFixture.h"
#include "publish/Publisher.h"
#include "support/Templates.h"
#include "vexil/BuildSettings.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Game::ProcedureLoadHotfixTestAccess;
using Patchway::Runtime::PatchwayXTestAccess;

constexpr int kModules = 20;
constexpr std::size_t kModuleSize = 1024 * 1024;
constexpr int kBundles = 10000;
// A key for the benchmark's openssl comparison only (it appears on a command line).
const Bytes kBenchKey = {'H', 'o', 't', 'f', 'i', 'x', 'B', 'e', 'n', 'c', 'h', 'K', 'e', 'y', '1', '6'};

Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators copy the bytes raw, whitespace included. A file that cannot be opened
  // gives an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void writeBytes(const fs::path& path, const Bytes& bytes) {
  // Creates the parent folders first, so callers can write straight into a folder that does not
  // exist yet.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::string readText(const fs::path& path) {
  const Bytes b = readBytes(path);
  return std::string(b.begin(), b.end());
}

// Peak resident set (VmHWM) in kB; resetPeak() starts a new peak from the current size.
long peakKb() {
  // The line looks like "VmHWM:   123456 kB": substr(6) drops the label, and stol skips the blanks
  // and stops at the unit, giving 123456. Without such a line the result is -1.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return -1;
}
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return -1;
}
// The temporary stream is flushed and closed at the end of the statement, so the reset has been
// requested before the caller goes on to read any figure.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A metadata image of about 1 MB for the ahead-of-time module `host`.
Bytes metadataImage(const std::string& host) {
  platform::MetadataImage image{host, {}};
  // A running size estimate decides when to stop: each entry adds its length plus 2. The first,
  // "std::map<Game::Key0,Game::Value>", has 32 characters and adds 34. The index keeps the entries
  // distinct.
  std::size_t size = 16 + host.size();
  for (int i = 0; size < kModuleSize; ++i) {
    image.entries.push_back("std::map<Game::Key" + std::to_string(i) + ",Game::Value>");
    size += 2 + image.entries.back().size();
  }
  // Just the first entry is registered for the host module. It exists because the estimate starts
  // far below kModuleSize, so the loop runs at least once.
  platform::SupplementaryMetadata::registerAotModule(host, {image.entries[0]});
  return image.encode();
}

// Sets up a published release, a device folder that already holds its modules and bundles, and the
// live Patchway state. The benchmarks share one instance, so what one of them changes, such as the
// code module's name, is seen by those that run after it.
struct Fixture {
  devtest::TempFolder root;
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::unique_ptr<platform::FrameLoop> loop;
  std::unique_ptr<devtest::DevServer> server;
  std::unique_ptr<Patchway::Runtime::PatchwaySetting> setting;
  std::vector<fs::path> stored;        // the 20 stored modules
  std::string storedList;              // for md5sum
  std::vector<fs::path> benchCipher;   // the same plain modules under the bench key
  std::string codeName;                // the code module's current name
  int codeRound = 0;
  std::size_t plainTotal = 0;           // bytes of the 20 decrypted modules
  long setupRssKb = 0;

  fs::path persistent() const { return root.path() / "persistent"; }
  fs::path localFolder() const { return persistent() / "HotfixDll"; }
  fs::path remoteFolder() const { return root.path() / "server/line/Bundles/Android/HotfixPatch"; }

  Fixture() {
    const fs::path source = vexil::build::kSourceDir;
    platform::AppFolders::configure(persistent(), root.path() / "package", source / "samples/package/Resources");
    platform::registerUiTypes();
    platform::registerAudioTypes();
    Vexil::RegisterFrameworkTypes();
    Patchway::Runtime::RegisterPatchwayTypes();
    Game::RegisterNativeScreenTypes();
    Game::RegisterHotfixTypes();
    loop = std::make_unique<platform::FrameLoop>(clock);
    // These UI objects are made once and must survive scene loads, because the warm start loads a
    // scene while the fixture is not rebuilt between iterations.
    for (const char* name : {"NativeUI/NativeUpdateUI", "NativeUI/StartBMG"})
      testsupport::instantiate(name)->keepAcrossSceneLoads();

    // The release: the sample bundles, 19 metadata modules and the game module, 1 MB each.
    const fs::path content = root.path() / "content";
    fs::create_directories(content);
    fs::copy(source / "samples/release/Assets", content / "Assets", fs::copy_options::recursive);
    boost::json::value description = boost::json::parse(readText(source / "samples/release/release.json"));
    boost::json::array dlls;
    std::vector<Bytes> plains;
    for (int i = 0; i < kModules; ++i) {
      // The code module comes last. codeName, stored.back() and the manifest edit in
      // renameCodeModule rely on that position.
      const bool code = i == kModules - 1;
      Bytes plain = code ? readBytes(VEXIL_GAME_MODULE) : metadataImage("Bench.Aot." + std::to_string(i));
      // Padding only grows a module; a larger one keeps its size. That is why plainTotal adds up
      // the real sizes instead of assuming 20 times 1 MB.
      if (plain.size() < kModuleSize) plain.resize(kModuleSize, 0);  // padding after an ELF image is ignored
      const std::string name = code ? "Game.Logic.dll.bytes" : "Bench.Aot." + std::to_string(i) + ".dll.bytes";
      writeBytes(content / "modules" / name, plain);
      // "File" is relative to the content folder and has to match the path written just above.
      dlls.push_back({{"File", "modules/" + name}, {"DllName", name}, {"IsAot", !code}});
      plains.push_back(std::move(plain));
    }
    // Replaces the sample's module list and leaves the rest of its description as it was.
    description.as_object()["HotfixDlls"] = dlls;
    {
      const std::string text = boost::json::serialize(description);
      writeBytes(content / "release.json", Bytes(text.begin(), text.end()));
    }
    Vexil::Publish::PublishOptions options{content, root.path() / "server", root.path() / "package", "line", "Android"};
    options.createTime = "bench";
    const auto result = Vexil::Publish::publish(options);

    // The device has every module and every bundle.
    fs::create_directories(localFolder());
    for (const auto& m : result.modules) {
      stored.push_back(localFolder() / m.dllName);
      fs::copy_file(m.serverFile, stored.back());
      // Each path is quoted and has a leading space, so the list can be appended directly to
      // "md5sum".
      storedList += " '" + stored.back().string() + "'";
    }
    codeName = result.modules.back().dllName;
    for (std::size_t i = 0; i < plains.size(); ++i) {
      benchCipher.push_back(root.path() / "bench-key" / ("m" + std::to_string(i)));
      // A second copy of the same plain modules under the benchmark's own key, so that
      // CryptoMgr::AesDecrypt and openssl work on identical files.
      writeBytes(benchCipher.back(), platform::Aes::encrypt(plains[i], kBenchKey));
      plainTotal += plains[i].size();
    }
    for (const auto& b : result.bundles) {
      fs::create_directories(persistent() / "Bundles/Android");
      fs::copy_file(b.serverFile, persistent() / "Bundles/Android" / b.bundleName);
    }
    // 10,000 bundles in the live manager: the release's own and fillers.
    auto remote = result.remoteManifest;
    // Fillers start at the release's own count, so the total comes to 10,000: with 12 release
    // bundles they run from filler_12 to filler_9999. A release that already has that many gets
    // none. They must be added before the manager is built from this manifest.
    for (int i = static_cast<int>(remote->Bundles->size()); i < kBundles; ++i) {
      auto entry = std::make_shared<Patchway::Runtime::Bundle>();
      entry->BundleName = "filler_" + std::to_string(i) + ".ab";
      entry->Hash = "0123456789abcdef0123456789abcdef";
      entry->Assets = std::make_shared<std::vector<std::string>>(1, "filler/" + std::to_string(i) + ".txt");
      entry->Dependencies = std::make_shared<std::vector<std::string>>();
      remote->Bundles->push_back(entry);
    }
    // Serves the folder that publish() wrote. The server has to exist before the setting, which
    // takes its base URL.
    server = std::make_unique<devtest::DevServer>(devtest::DevServerOptions{.root = root.path() / "server"});
    setting = std::make_unique<Patchway::Runtime::PatchwaySetting>();
    setting->RootPath = server->baseUrl();
    setting->SubPath = "line";
    // Passes a raw pointer; the fixture keeps ownership and must hold the setting for as long as
    // it is in use.
    PatchwayXTestAccess::setSetting(setting.get());
    PatchwayXTestAccess::setDownloadURL(setting->GetDownloadUrl());
    // The same manifest is set as the local one and given to the manager as both sides, so no
    // bundle differs and none needs a download.
    PatchwayXTestAccess::setLocalManifest(remote);
    PatchwayXTestAccess::setBundleMgr(std::make_shared<Patchway::Runtime::BundleManager>(remote, remote));
    plains.clear();
    setupRssKb = residentKb();
  }

  // Drives the frame loop until `done` returns true, which is how the benchmarks bring an
  // asynchronous task to its end. The condition is checked before each step, so a task that has
  // already finished costs no frame.
  template <class Done>
  void stepUntil(Done done) {
    // The limit is 60 seconds of real time, while the loop itself runs on the manual clock at 1/60
    // second per step. A task that hangs therefore ends in an exception, not an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the frame loop did not finish in time");
      clock->advance(1.0 / 60);
      loop->step();
    }
  }

  // A process loads a code module name once: each warm start gets the game module under a
  // new name, stored and listed as a device that has it would (same bytes, same MD5).
  void renameCodeModule() {
    // The counter is raised first, so the first new name is "Game.Logic.1.dll.bytes".
    const std::string next = "Game.Logic." + std::to_string(++codeRound) + ".dll.bytes";
    fs::rename(localFolder() / codeName, localFolder() / next);
    boost::json::value manifest = boost::json::parse(readText(remoteFolder() / "HotfixDllManifest.json"));
    // The stored file and the server's manifest must carry the same name, so both change together;
    // the code module is the manifest's last entry.
    manifest.as_object()["DllInfos"].as_array().back().as_object()["DllName"] = next;
    const std::string text = boost::json::serialize(manifest);
    writeBytes(remoteFolder() / "HotfixDllManifest.json", Bytes(text.begin(), text.end()));
    // The next round renames from this name, and `stored` follows so that reads still find the
    // file. storedList keeps the original name, which is why the md5sum baseline has to run before
    // the warm start.
    codeName = next;
    stored.back() = localFolder() / next;
  }
};

// Built on first use, inside the first benchmark that asks for it but ahead of its timed loop.
Fixture& fixture() {
  static Fixture* f = new Fixture();  // lives to the end: modules stay mapped
  return *f;
}

// Reads the files strictly one after another and returns the byte total, of the decrypted data
// when a key is given. The coroutine holds `files` by reference and `key` by pointer, so both must
// outlive the task; callers pass fixture members and a namespace constant.
platform::Task<std::size_t> readAll(const std::vector<fs::path>& files, const Bytes* key) {
  std::size_t total = 0;
  for (const auto& file : files) {
    auto request = platform::WebRequest::get("file://" + file.string());
    request->send();
    co_await request;
    if (key != nullptr) {
      total += CryptoMgr::AesDecrypt(request->data(), *key).size();
    } else {
      total += request->data().size();
    }
  }
  co_return total;
}

void BM_LoaderHashing(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto task = ProcedureLoadHotfixTestAccess::checkLocal();
    // The task advances as the loop steps, so the measured time includes the frames needed to
    // finish it.
    f.stepUntil([&] { return task.isDone(); });
    if (task.result().size() != kModules) state.SkipWithError("not every stored module was hashed");
  }
  // Throughput uses the nominal size: 20 x 1,048,576 = 20,971,520 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * kModules * static_cast<std::int64_t>(kModuleSize));
}

void BM_Baseline_Md5sum(benchmark::State& state) {
  auto& f = fixture();
  const std::string command = "md5sum" + f.storedList + " > /dev/null";
  for (auto _ : state) vexil_bench::runCommand(command, state);
  state.SetBytesProcessed(state.iterations() * kModules * static_cast<std::int64_t>(kModuleSize));
}

void BM_LoaderReads(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto task = readAll(f.stored, nullptr);
    f.stepUntil([&] { return task.isDone(); });
    benchmark::DoNotOptimize(task.result());
  }
  state.SetBytesProcessed(state.iterations() * kModules * static_cast<std::int64_t>(kModuleSize));
}

void BM_LoaderDecrypt(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto task = readAll(f.benchCipher, &kBenchKey);
    f.stepUntil([&] { return task.isDone(); });
    // Compares the total length, not the content; padding left in the output would already change
    // it.
    if (task.result() != f.plainTotal) state.SkipWithError("decryption failed");
  }
  state.SetBytesProcessed(state.iterations() * kModules * static_cast<std::int64_t>(kModuleSize));
}

void BM_Baseline_OpensslDecrypt(benchmark::State& state) {
  auto& f = fixture();
  const std::string keyHex = vexil_bench::hexOf(kBenchKey);
  std::string command;
  for (const auto& path : f.benchCipher) {
    // With "&&" the first failing openssl stops the chain and its exit code reaches runCommand.
    // Each iteration starts one process per module.
    if (!command.empty()) command += " && ";
    command += "openssl enc -d -aes-128-ecb -K " + keyHex + " -in '" + path.string() + "' -out /dev/null";
  }
  for (auto _ : state) vexil_bench::runCommand(command, state);
  state.SetBytesProcessed(state.iterations() * kModules * static_cast<std::int64_t>(kModuleSize));
}

void BM_WarmStart(benchmark::State& state) {
  auto& f = fixture();
  long peak = 0;
  long base = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The preparation is kept out of the timing. The peak is reset before the base is read, so
    // both describe the moment just before the start.
    f.renameCodeModule();
    resetPeak();
    base = residentKb();
    state.ResumeTiming();
    auto run = ProcedureLoadHotfixTestAccess::run();
    f.stepUntil([&] { return run.isDone(); });
    state.PauseTiming();
    // Keeps the largest growth of all iterations: a peak of 150,000 kB over a base of 120,000 kB
    // counts as 30,000 kB, reported as about 29.3 MB.
    peak = std::max(peak, peakKb() - base);
    if (platform::SceneObject::find("GameMain") == nullptr) state.SkipWithError("no hand-over");
    state.ResumeTiming();
  }
  state.counters["peak_over_start_MB"] = static_cast<double>(peak) / 1024.0;
  // This is the base of the last iteration, whereas the peak above is the maximum over all of
  // them.
  state.counters["rss_before_MB"] = static_cast<double>(base) / 1024.0;
}

// Real time is used because the baselines work in child processes, whose CPU time does not show up
// in the benchmark's own thread.
BENCHMARK(BM_LoaderHashing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoaderReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoaderDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_OpensslDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count bounds how many game modules get loaded, since each iteration brings in a new one
// and they stay mapped. The run's name gains "/iterations:20/real_time", which the reporter still
// finds as "BM_WarmStart".
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // A mistyped option ends the program before the costly fixture is built.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    std::printf("%d stored modules of %zu bytes; warm start with a %d-bundle manager\n", kModules, kModuleSize, kBundles);
    r.printRatio("MD5 pass: CheckLocalHotfixMD5 / md5sum", "BM_LoaderHashing", "BM_Baseline_Md5sum");
    r.printRatio("Decrypt: file:// read + CryptoMgr::AesDecrypt / openssl enc -d", "BM_LoaderDecrypt",
                 "BM_Baseline_OpensslDecrypt");
    // Here the part is divided by the whole: 0.25 would mean that a hashing pass takes a quarter
    // of a warm start's time.
    r.printRatio("Warm start share of the hashing pass", "BM_LoaderHashing", "BM_WarmStart");
    r.printRatio("Warm start share of the loading stages' reads", "BM_LoaderReads", "BM_WarmStart");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
