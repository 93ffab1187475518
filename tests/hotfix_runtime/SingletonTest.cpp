// The singleton bases: one plain instance per process whatever the threads, a constructor's
// error reaching the caller, and component singletons sharing the one "DontDestroyObj".
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/EngineFixture.h"
#include "hotfix/Singleton.h"
#include "hotfix/SingletonComponent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace {

// Counts constructions for the whole process. The counter is atomic because a faulty singleton
// could run this constructor on several threads at once.
struct Registry {
  static inline std::atomic<int> made{0};
  Registry() { ++made; }
};

struct Fragile {
  static inline std::atomic<int> attempts{0};
  // The count goes up before the throw, so the first attempt sees 1 and fails and the second sees
  // 2 and succeeds.
  Fragile() {
    if (++attempts == 1) throw std::runtime_error("the first construction fails");
  }
};

TEST(SingletonTest, ThreadsAskingAtOnceGetOneInstance) {
  constexpr int kThreads = 8;
  std::barrier start(kThreads);
  // Sized up front so that each thread writes only its own element, with no reallocation and no
  // lock.
  std::vector<Registry*> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing it. The references stay
    // valid because all threads are joined before the function returns.
    threads.emplace_back([&, t] {
      // No thread passes until all eight have arrived, which makes their first calls to Instance
      // overlap as far as possible.
      start.arrive_and_wait();
      got[static_cast<std::size_t>(t)] = &Singleton<Registry>::Instance();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Registry::made.load(), 1);
  for (Registry* instance : got) EXPECT_EQ(instance, got.front());
  EXPECT_EQ(&Singleton<Registry>::Instance(), got.front());
}

TEST(SingletonTest, AConstructorErrorReachesTheCallerAndTheNextCallTriesAgain) {
  EXPECT_THROW(Singleton<Fragile>::Instance(), std::runtime_error);
  Fragile& made = Singleton<Fragile>::Instance();
  EXPECT_EQ(&Singleton<Fragile>::Instance(), &made);
  // Three calls make two attempts: one throws and stores nothing, one succeeds, and the last finds
  // the stored instance.
  EXPECT_EQ(Fragile::attempts.load(), 2);
}

struct Audio : SingletonComponent<Audio> {};
struct Input : SingletonComponent<Input> {};

class SingletonComponentTest : public vexil_test::EngineTest {};

TEST_F(SingletonComponentTest, EveryTypePutsItsOwnComponentOnTheOneSharedObject) {
  Audio* audio = Audio::Instance();
  Input* input = Input::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(input, nullptr);
  platform::SceneObject* holder = platform::SceneObject::find("DontDestroyObj");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(audio->sceneObject(), holder);
  EXPECT_EQ(input->sceneObject(), holder);
  EXPECT_TRUE(holder->isPersistent());  // made here, so kept across scene loads
  EXPECT_EQ(Audio::Instance(), audio);

  // Once the object is gone, the next call makes both again.
  platform::Object::destroy(holder);
  frame();
  Audio* again = Audio::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->sceneObject(), nullptr);
  // Compared with a fresh lookup and not with holder, because a new object could be given the old
  // one's address.
  EXPECT_EQ(again->sceneObject(), platform::SceneObject::find("DontDestroyObj"));
}

TEST_F(SingletonComponentTest, AnExistingObjectIsUsedAsFoundAndOtherObjectsAreNotSearched) {
  auto* elsewhere = platform::SceneObject::create("Elsewhere");
  // A search through the whole scene would find this component. Instance must look only on
  // "DontDestroyObj", so the result has to be a different one.
  Input* stray = elsewhere->addComponent<Input>();
  auto* existing = platform::SceneObject::create("DontDestroyObj");

  Input* input = Input::Instance();
  EXPECT_NE(input, stray);
  EXPECT_EQ(input->sceneObject(), existing);
  EXPECT_FALSE(existing->isPersistent());  // found, not made: left as it was
}

}  // namespace
