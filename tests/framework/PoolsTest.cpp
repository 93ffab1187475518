// The reference pool (release clears, take reuses per concrete type) and object pools
// (spawn, unspawn, release by expiry and capacity).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/ObjectPool.h"
#include "framework/ReferencePool.h"

namespace {

struct Note : Vexil::PooledReference {
  std::string text;
  int clears = 0;
  void Clear() override {
    text.clear();
    ++clears;
  }
};
struct OtherNote : Vexil::PooledReference {
  void Clear() override {}
};

TEST(ReferencePoolTest, ReleaseClearsAndTheNextTakeOfThatTypeReusesTheObject) {
  Vexil::ReferencePool::ClearAll();
  auto note = Vexil::ReferencePool::Take<Note>();
  note->text = "filled";
  Note* first = note.get();
  Vexil::ReferencePool::Release(std::move(note));
  EXPECT_EQ(Vexil::ReferencePool::UnusedCount<Note>(), 1u);

  auto other = Vexil::ReferencePool::Take<OtherNote>();  // another type gets its own
  EXPECT_EQ(Vexil::ReferencePool::UnusedCount<Note>(), 1u);

  auto again = Vexil::ReferencePool::Take<Note>();
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->text, "");
  EXPECT_EQ(again->clears, 1);
  EXPECT_EQ(Vexil::ReferencePool::UnusedCount<Note>(), 0u);
  Vexil::ReferencePool::Release(std::unique_ptr<Note>());  // null is ignored
  Vexil::ReferencePool::Release(std::move(again));
  Vexil::ReferencePool::Release(std::move(other));
  Vexil::ReferencePool::ClearAll();
  EXPECT_EQ(Vexil::ReferencePool::UnusedCount<Note>(), 0u);
}

TEST(ReferencePoolTest, ThreadsTakeAndReleaseWithoutLosingObjects) {
  Vexil::ReferencePool::ClearAll();
  auto takenBefore = Vexil::ReferencePool::TakenCount<OtherNote>();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) Vexil::ReferencePool::Release(Vexil::ReferencePool::Take<OtherNote>());
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Vexil::ReferencePool::TakenCount<OtherNote>() - takenBefore, 2000u);
  EXPECT_LE(Vexil::ReferencePool::UnusedCount<OtherNote>(), 4u);
  EXPECT_GE(Vexil::ReferencePool::UnusedCount<OtherNote>(), 1u);
  Vexil::ReferencePool::ClearAll();
}

struct Bullet : Vexil::PoolObject {
  explicit Bullet(std::vector<std::string>& trace, std::string name = {})
      : PoolObject(std::move(name)), trace(&trace) {}
  void OnSpawn() override { trace->push_back("spawn " + Name()); }
  void OnUnspawn() override { trace->push_back("unspawn " + Name()); }
  void OnRelease(bool isShutdown) override { trace->push_back((isShutdown ? "shutdown " : "release ") + Name()); }
  std::vector<std::string>* trace;
};

TEST(ObjectPoolTest, SingleSpawnHandsEachObjectOutOnceUntilItComesBack) {
  std::vector<std::string> trace;
  Vexil::ObjectPool<Bullet> pool("bullets", false, 10, 100);
  Bullet* a = pool.Register(std::make_unique<Bullet>(trace, "a"), true);
  EXPECT_FALSE(pool.CanSpawn("a"));
  EXPECT_EQ(pool.Spawn("a"), nullptr);
  pool.Unspawn(a);
  EXPECT_EQ(pool.Spawn("a"), a);
  EXPECT_EQ(pool.Spawn("b"), nullptr);
  EXPECT_THROW(pool.Unspawn(nullptr), std::invalid_argument);
  pool.Unspawn(a);
  EXPECT_THROW(pool.Unspawn(a), std::invalid_argument);  // not spawned any more

  Vexil::ObjectPool<Bullet> shared("shared", true, 10, 100);
  Bullet* s = shared.Register(std::make_unique<Bullet>(trace, "s"), false);
  EXPECT_EQ(shared.Spawn("s"), s);
  EXPECT_EQ(shared.Spawn("s"), s);
  EXPECT_EQ(trace, (std::vector<std::string>{"spawn a", "unspawn a", "spawn a", "unspawn a", "spawn s", "spawn s"}));
}

TEST(ObjectPoolTest, ReleaseDropsExpiredThenOldestAboveCapacityButNeverSpawnedOrLocked) {
  std::vector<std::string> trace;
  Vexil::ObjectPool<Bullet> pool("bullets", false, 3, 5);
  pool.SetAutoReleaseInterval(1);
  Bullet* old = pool.Register(std::make_unique<Bullet>(trace, "old"), false);
  Bullet* locked = pool.Register(std::make_unique<Bullet>(trace, "locked"), false);
  locked->SetLocked(true);
  pool.Update(0, 3);
  Bullet* mid = pool.Register(std::make_unique<Bullet>(trace, "mid"), false);
  pool.Update(0, 0.5f);
  Bullet* busy = pool.Register(std::make_unique<Bullet>(trace, "busy"), true);
  Bullet* fresh = pool.Register(std::make_unique<Bullet>(trace, "fresh"), false);
  (void)old, (void)mid, (void)busy, (void)fresh;
  EXPECT_EQ(pool.Count(), 5);
  EXPECT_EQ(pool.CanReleaseCount(), 3);
  trace.clear();

  pool.Update(0, 2);  // old expired (5.5 s unused); then 4 > 3: mid is the oldest unused
  EXPECT_EQ(trace, (std::vector<std::string>{"release old", "release mid"}));
  EXPECT_EQ(pool.Count(), 3);

  pool.ReleaseAllUnused();
  EXPECT_EQ(pool.Count(), 2);  // locked and busy stay
  trace.clear();
  pool.Shutdown();
  EXPECT_EQ(trace, (std::vector<std::string>{"shutdown locked", "shutdown busy"}));
}

}  // namespace
