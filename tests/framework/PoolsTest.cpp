// The reference pool (release clears, take reuses per concrete type) and object pools
// (take out, put back, dropping by idle time and capacity).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/ObjectPool.h"
#include "framework/ReferencePool.h"

namespace {

// Clear empties the text but lets its counter grow, so a reused object can be told from a new one.
struct Note : Vexil::PooledReference {
  std::string text;
  int clears = 0;
  void Clear() override {
    text.clear();
    ++clears;
  }
};
// A second concrete type, used to show that the pool keeps the types apart.
struct OtherNote : Vexil::PooledReference {
  void Clear() override {}
};

TEST(ReferencePoolTest, ReleaseClearsAndTheNextTakeOfThatTypeReusesTheObject) {
  // The pool is static state shared by all tests in the process, so each test that counts objects
  // empties it first.
  Vexil::ReferencePool::ClearAll();
  auto note = Vexil::ReferencePool::Take<Note>();
  note->text = "filled";
  // Kept only to compare addresses later; after the release the pool owns the object.
  Note* first = note.get();
  Vexil::ReferencePool::Release(std::move(note));
  EXPECT_EQ(Vexil::ReferencePool::UnusedCount<Note>(), 1u);

  auto other = Vexil::ReferencePool::Take<OtherNote>();  // another type gets its own
  // Taking the other type left the unused Note alone, so the count is still one.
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
  // The taken count is compared as a difference, because other tests may already have taken
  // objects of this type.
  auto takenBefore = Vexil::ReferencePool::TakenCount<OtherNote>();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      // A thread releases each object before taking the next, so it holds at most one. Four
      // threads therefore never need more than four objects, although they take 4 x 500 = 2000
      // times.
      for (int i = 0; i < 500; ++i) Vexil::ReferencePool::Release(Vexil::ReferencePool::Take<OtherNote>());
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Vexil::ReferencePool::TakenCount<OtherNote>() - takenBefore, 2000u);
  EXPECT_LE(Vexil::ReferencePool::UnusedCount<OtherNote>(), 4u);
  // The last object released stays in the pool, so it cannot be empty once all threads have
  // finished.
  EXPECT_GE(Vexil::ReferencePool::UnusedCount<OtherNote>(), 1u);
  Vexil::ReferencePool::ClearAll();
}

// Writes each pool callback to a trace that it points to but does not own, so the vector must
// outlive the objects.
struct Bullet : Vexil::PoolObject {
  explicit Bullet(std::vector<std::string>& log, std::string name = {})
      : PoolObject(std::move(name)), trace(&log) {}
  void OnTakenOut() override { trace->push_back("out " + Name()); }
  void OnPutBack() override { trace->push_back("back " + Name()); }
  void OnDropped(bool poolClosing) override { trace->push_back((poolClosing ? "closing " : "dropped ") + Name()); }
  std::vector<std::string>* trace;
};

TEST(ObjectPoolTest, ExclusivePoolHandsEachObjectOutOnceUntilItComesBack) {
  // Declared before the pools and so destroyed after them, which keeps it valid for as long as any
  // Bullet exists.
  std::vector<std::string> trace;
  // The false makes the pool exclusive; the numbers are the capacity and the idle limit in
  // seconds.
  Vexil::ObjectPool<Bullet> pool("bullets", false, 10, 100);
  // Added with true, the object starts as taken out and gets its OnTakenOut call at once, which is
  // the first "out a" in the trace.
  Bullet* a = pool.Add(std::make_unique<Bullet>(trace, "a"), true);
  EXPECT_FALSE(pool.CanTakeOut("a"));
  EXPECT_EQ(pool.TakeOut("a"), nullptr);
  pool.PutBack(a);
  EXPECT_EQ(pool.TakeOut("a"), a);
  EXPECT_EQ(pool.TakeOut("b"), nullptr);
  EXPECT_THROW(pool.PutBack(nullptr), std::invalid_argument);
  pool.PutBack(a);
  EXPECT_THROW(pool.PutBack(a), std::invalid_argument);  // not taken out any more

  Vexil::ObjectPool<Bullet> shared("shared", true, 10, 100);
  Bullet* s = shared.Add(std::make_unique<Bullet>(trace, "s"), false);
  EXPECT_EQ(shared.TakeOut("s"), s);
  // A shared pool hands out the same object again without waiting for it to come back, and calls
  // OnTakenOut each time.
  EXPECT_EQ(shared.TakeOut("s"), s);
  // Refused calls leave no mark: neither the failed take-outs nor the rejected put-backs appear
  // here.
  EXPECT_EQ(trace, (std::vector<std::string>{"out a", "back a", "out a", "back a", "out s", "out s"}));
}

TEST(ObjectPoolTest, SweepDropsLongIdleThenLongestIdleAboveCapacityButNeverTakenOrLocked) {
  std::vector<std::string> trace;
  Vexil::ObjectPool<Bullet> pool("bullets", false, 3, 5);
  pool.SetSweepInterval(1);
  Bullet* old = pool.Add(std::make_unique<Bullet>(trace, "old"), false);
  Bullet* locked = pool.Add(std::make_unique<Bullet>(trace, "locked"), false);
  locked->SetLocked(true);
  // The second argument is the real time that the idle clocks follow. This puts old and locked at
  // 3 s, still under the 5 s limit.
  pool.Update(0, 3);
  Bullet* mid = pool.Add(std::make_unique<Bullet>(trace, "mid"), false);
  pool.Update(0, 0.5f);
  Bullet* busy = pool.Add(std::make_unique<Bullet>(trace, "busy"), true);
  Bullet* fresh = pool.Add(std::make_unique<Bullet>(trace, "fresh"), false);
  (void)old, (void)mid, (void)busy, (void)fresh;
  EXPECT_EQ(pool.Count(), 5);
  // Idle here means free to be dropped: old, mid and fresh. The locked object and the one taken
  // out are left out of the count.
  EXPECT_EQ(pool.IdleCount(), 3);
  trace.clear();

  pool.Update(0, 2);  // old idle too long (5.5 s); then 4 > 3: mid is the longest idle
  // The locked object has idled for 5.5 s as well, yet it stays. Of the other two, mid goes at 2.5
  // s because fresh has idled for only 2 s.
  EXPECT_EQ(trace, (std::vector<std::string>{"dropped old", "dropped mid"}));
  EXPECT_EQ(pool.Count(), 3);

  pool.DropAllIdle();
  EXPECT_EQ(pool.Count(), 2);  // locked and busy stay
  trace.clear();
  pool.Close();
  // Closing spares nothing: the locked object and the one still taken out are dropped too, with
  // the closing flag set.
  EXPECT_EQ(trace, (std::vector<std::string>{"closing locked", "closing busy"}));
}

}  // namespace
