// MD5 and AES-128-ECB decryption of 20 files of 1 MB each (the size and count of a hot-update
// module set), against the system's command-line tools on the same files in the same run:
//   Md5Files           Md5 (one object, files streamed)      vs  md5sum f1 ... f20
//   AesDecryptFiles    whole-file read + Aes::decrypt         vs  openssl enc -d -aes-128-ecb, once per file
// The command-line baselines include their process start-up (Baseline_OpensslEncOneProcess
// pays it once for all 20 files); Baseline_EvpDirect (raw OpenSSL EVP on bytes in memory)
// shows what the wrapper and the file read cost.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "common/RatioReporter.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Md5.h"
#include "platform_net/DevServerFixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kFiles = 20;
constexpr std::size_t kFileSize = 1024 * 1024;
// A key for the benchmark only (it appears on the openssl command line).
const Bytes kKey = {'B', 'e', 'n', 'c', 'h', 'K', 'e', 'y', '1', '6', 'b', 'y', 't', 'e', 's', '!'};

struct Fixture {
  devtest::TempFolder root;
  fs::path folder = root.path();
  std::vector<fs::path> plain;
  std::vector<fs::path> encrypted;
  std::string plainList;      // the plain files, space-separated, for md5sum
  std::string keyHex;

  Fixture() : keyHex(vexil_bench::hexOf(kKey)) {
    std::mt19937_64 random(20240601);
    for (int i = 0; i < kFiles; ++i) {
      Bytes data(kFileSize);
      for (auto& b : data) b = static_cast<std::uint8_t>(random());
      plain.push_back(folder / ("module" + std::to_string(i) + ".bin"));
      encrypted.push_back(folder / ("module" + std::to_string(i) + ".bin.aes"));
      write(plain.back(), data);
      write(encrypted.back(), platform::Aes::encrypt(data, kKey));
      plainList += " '" + plain.back().string() + "'";
    }
  }

  static void write(const fs::path& path, const Bytes& data) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
  }
  // The whole file in one read, as the loader holds a stored module.
  static Bytes read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes data(fs::file_size(path));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<long>(data.size()));
    return data;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Md5Files(benchmark::State& state) {
  auto& f = fixture();
  platform::Md5 md5;
  for (auto _ : state) {
    for (const auto& path : f.plain) {
      md5.updateFile(path);
      benchmark::DoNotOptimize(md5.finish());
    }
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}

void BM_Baseline_Md5sum(benchmark::State& state) {
  auto& f = fixture();
  const std::string command = "md5sum" + f.plainList + " > /dev/null";
  for (auto _ : state) vexil_bench::runCommand(command, state);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}

void BM_AesDecryptFiles(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    for (const auto& path : f.encrypted) {
      const Bytes cipher = Fixture::read(path);
      benchmark::DoNotOptimize(platform::Aes::decrypt(cipher, kKey));
    }
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}

void BM_Baseline_OpensslEnc(benchmark::State& state) {
  auto& f = fixture();
  std::string command;
  for (const auto& path : f.encrypted) {
    if (!command.empty()) command += " && ";
    command += "openssl enc -d -aes-128-ecb -K " + f.keyHex + " -in '" + path.string() + "' -out /dev/null";
  }
  for (auto _ : state) vexil_bench::runCommand(command, state);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}

// One openssl process over the 20 ciphertexts laid end to end (ECB decrypts them block by
// block; only the last padding is checked): its decryption speed with one start-up.
void BM_Baseline_OpensslEncOneProcess(benchmark::State& state) {
  auto& f = fixture();
  const fs::path all = f.folder / "all.aes";
  {
    std::ofstream out(all, std::ios::binary);
    for (const auto& path : f.encrypted) {
      const Bytes cipher = Fixture::read(path);
      out.write(reinterpret_cast<const char*>(cipher.data()), static_cast<long>(cipher.size()));
    }
  }
  const std::string command = "openssl enc -d -aes-128-ecb -K " + f.keyHex + " -in '" + all.string() + "' -out /dev/null";
  for (auto _ : state) vexil_bench::runCommand(command, state);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}

void BM_Baseline_EvpDirect(benchmark::State& state) {
  auto& f = fixture();
  std::vector<Bytes> ciphers;
  for (const auto& path : f.encrypted) ciphers.push_back(Fixture::read(path));
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  Bytes out(kFileSize + 32);
  for (auto _ : state) {
    for (const auto& c : ciphers) {
      int n = 0;
      int tail = 0;
      EVP_DecryptInit_ex2(ctx, cipher, kKey.data(), nullptr, nullptr);
      EVP_DecryptUpdate(ctx, out.data(), &n, c.data(), static_cast<int>(c.size()));
      EVP_DecryptFinal_ex(ctx, out.data() + n, &tail);
      benchmark::DoNotOptimize(out.data());
    }
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}

BENCHMARK(BM_Md5Files)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AesDecryptFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_OpensslEnc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_OpensslEncOneProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_EvpDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    std::printf("%d files of %zu bytes\n", kFiles, kFileSize);
    r.printRatio("MD5: Md5 / md5sum", "BM_Md5Files", "BM_Baseline_Md5sum");
    r.printRatio("AES-128-ECB decrypt: Aes / openssl enc", "BM_AesDecryptFiles", "BM_Baseline_OpensslEnc");
    r.printRatio("AES-128-ECB decrypt: Aes / one openssl enc over all 20", "BM_AesDecryptFiles",
                 "BM_Baseline_OpensslEncOneProcess");
    r.printRatio("AES-128-ECB decrypt: Aes (with file read) / raw EVP in memory", "BM_AesDecryptFiles",
                 "BM_Baseline_EvpDirect");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
