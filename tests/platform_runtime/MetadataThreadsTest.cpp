// Loaded metadata is recorded once per process, whichever thread gets there first.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/runtime/MetadataImage.h"
#include "platform/runtime/SupplementaryMetadata.h"

using namespace platform;

// The image has the host's entry "A" and one more, so it fits in Superset mode and the threads
// differ only in who comes first.
TEST(SupplementaryMetadataThreads, OneLoadWinsTheRestSeeItLoaded) {
  SupplementaryMetadata::registerAotModule("Aot.Raced", {"A"});
  const auto bytes = MetadataImage{"Aot.Raced", {"A", "B"}}.encode();
  std::atomic<int> loaded{0};
  std::atomic<int> already{0};
  std::atomic<int> other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      switch (SupplementaryMetadata::load(bytes, MetadataMode::Superset)) {
        case MetadataLoadResult::Loaded: ++loaded; break;
        case MetadataLoadResult::AlreadyLoaded: ++already; break;
        default: ++other; break;
      }
      (void)SupplementaryMetadata::loaded();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(loaded.load(), 1);
  EXPECT_EQ(already.load(), 7);
  EXPECT_EQ(other.load(), 0);
  // The list belongs to the process, so this count needs a process in which no other test has
  // loaded metadata.
  EXPECT_EQ(SupplementaryMetadata::loaded().size(), 1u);
}
