// Asynchronous bundle and asset loads on the shared pool: results arrive, failures carry their
// reason, taking a result early completes the load on the caller's thread (even when every
// worker is busy), and an unload while a load runs leaves no asset behind.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ReleaseFixture.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/core/Texture.h"
#include "platform/io/Files.h"
#include "platform/thread/ThreadPool.h"

namespace {
using namespace platform;
using namespace std::chrono_literals;
using bundletest::EngineTest;
using bundletest::ReleaseFixture;

// Polls like the frame loop would, with a time-out instead of a hang.
bool waitDone(const AsyncOperation& op) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!op.isDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Keeps every worker of the shared pool blocked until release() (or 10 s, so a fault shows as
// a failure instead of a hang).
class BusyPool {
 public:
  BusyPool() {
    const std::size_t workers = ThreadPool::shared().threadCount();
    for (std::size_t i = 0; i < workers; ++i) {
      ThreadPool::shared().post([this] {
        std::unique_lock lock(m_mutex);
        ++m_blocked;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, 10s, [this] { return m_released; })) m_timedOut = true;
      });
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, 10s, [&] { return m_blocked == workers; });
  }
  ~BusyPool() { release(); }
  void release() {
    {
      std::lock_guard lock(m_mutex);
      m_released = true;
    }
    m_changed.notify_all();
    ThreadPool::shared().waitIdle();
  }
  // True when a worker gave up waiting: something needed the pool before release().
  bool timedOut() {
    std::lock_guard lock(m_mutex);
    return m_timedOut;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::size_t m_blocked = 0;
  bool m_released = false;
  bool m_timedOut = false;
};

class AsyncLoadTest : public EngineTest {
 protected:
  ReleaseFixture release;
};

TEST_F(AsyncLoadTest, BundleAndAssetsLoadOnThePool) {
  auto bundleOp = AssetBundle::loadFromFileAsync(release.packageBundle("main.ab"));
  ASSERT_TRUE(waitDone(*bundleOp));
  AssetBundle* bundle = bundleOp->bundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundleOp->error().empty());
  EXPECT_EQ(bundleOp->bundle(), bundle);  // taken once

  auto textOp = bundle->loadAssetAsync<TextAsset>("TEXT/hello.txt");
  auto textureOp = bundle->loadAssetAsync<Texture>("ui/logo.png");
  auto againOp = bundle->loadAssetAsync<TextAsset>("text/hello.txt");
  ASSERT_TRUE(waitDone(*textOp));
  ASSERT_TRUE(waitDone(*textureOp));
  ASSERT_TRUE(waitDone(*againOp));
  auto* text = textOp->asset<TextAsset>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), bundletest::kHello);
  EXPECT_EQ(againOp->asset(), text);  // two loads of one path give one object
  EXPECT_EQ(bundle->loadAsset("text/hello.txt"), text);
  ASSERT_NE(textureOp->asset<Texture>(), nullptr);
  EXPECT_EQ(textureOp->asset<Texture>()->width(), 3);

  auto cachedOp = bundle->loadAssetAsync("text/hello.txt");
  EXPECT_TRUE(cachedOp->isDone());  // already loaded: done at once
  EXPECT_EQ(cachedOp->asset(), text);
}

TEST_F(AsyncLoadTest, FailuresCarryTheirReason) {
  auto missing = AssetBundle::loadFromFileAsync(release.root / "nothing.ab");
  ASSERT_TRUE(waitDone(*missing));
  EXPECT_EQ(missing->bundle(), nullptr);
  EXPECT_NE(missing->error().find("cannot open"), std::string::npos) << missing->error();

  auto garbage = AssetBundle::loadFromMemoryAsync({'N', 'O', 'P', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(waitDone(*garbage));
  EXPECT_EQ(garbage->bundle(), nullptr);
  EXPECT_NE(garbage->error().find("bad magic"), std::string::npos) << garbage->error();

  AssetBundle* bundle = AssetBundle::loadFromFile(release.packageBundle("main.ab"));
  auto noAsset = bundle->loadAssetAsync("no/such.txt");
  EXPECT_TRUE(noAsset->isDone());
  EXPECT_EQ(noAsset->asset(), nullptr);
  EXPECT_FALSE(noAsset->error().empty());
  auto wrongType = bundle->loadAssetAsync<Texture>("text/hello.txt");
  EXPECT_EQ(wrongType->asset(), nullptr);
}

TEST_F(AsyncLoadTest, TakingEarlyCompletesOnTheCallersThreadWhileWorkersAreBusy) {
  const auto bytes = Files::readAllBytes(release.packageBundle("main.ab"));
  BusyPool busy;
  auto bundleOp = AssetBundle::loadFromMemoryAsync(
      std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size()));
  EXPECT_FALSE(bundleOp->isDone());
  AssetBundle* bundle = bundleOp->bundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundleOp->isDone());

  auto assetOp = bundle->loadAssetAsync<Texture>("ui/logo.png");
  EXPECT_FALSE(assetOp->isDone());
  ASSERT_NE(assetOp->asset<Texture>(), nullptr);
  EXPECT_FALSE(busy.timedOut());  // nothing waited for a worker
}

TEST_F(AsyncLoadTest, UnloadBeforeTheResultIsTakenGivesNoAsset) {
  AssetBundle* bundle = AssetBundle::loadFromFile(release.packageBundle("main.ab"));
  auto op = bundle->loadAssetAsync("mat/red.mat.json");
  bundle->unload(true);
  ASSERT_TRUE(waitDone(*op));
  EXPECT_EQ(op->asset(), nullptr);
  EXPECT_NE(op->error().find("unloaded"), std::string::npos);
}

TEST_F(AsyncLoadTest, ManyLoadsAtOnceAgreeOnOneObjectPerPath) {
  BundleWriter writer;
  for (int i = 0; i < 40; ++i) writer.add(AssetKind::Text, "t/" + std::to_string(i) + ".txt", std::to_string(i));
  AssetBundle* bundle = AssetBundle::loadFromMemory(std::span<const std::byte>(writer.bytes()));
  std::vector<std::shared_ptr<AssetLoadOperation>> ops;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 40; ++i) ops.push_back(bundle->loadAssetAsync("t/" + std::to_string(i) + ".txt"));
  for (std::size_t n = 0; n < ops.size(); ++n) {
    ASSERT_TRUE(waitDone(*ops[n]));
    auto* text = ops[n]->asset<TextAsset>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), std::to_string(n % 40));
    EXPECT_EQ(text, bundle->loadAsset("t/" + std::to_string(n % 40) + ".txt"));
  }
}

}  // namespace
