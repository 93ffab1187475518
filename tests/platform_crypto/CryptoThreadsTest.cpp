// The algorithm objects (and the legacy provider behind DES) are set up once, by whichever
// thread comes first; every thread then shares them.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Des.h"
#include "platform/crypto/Md5.h"

using namespace platform;

TEST(CryptoThreads, FirstUseFromManyThreadsAtOnce) {
  const std::vector<std::uint8_t> key(16, 7);
  const std::vector<std::uint8_t> desKey(8, 3);
  const std::vector<std::uint8_t> plain(1000, 42);
  std::vector<int> failures(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        if (Aes::decrypt(Aes::encrypt(plain, key), key) != plain) ++failures[t];
        if (Des::decryptCbc(Des::encryptCbc(plain, desKey, desKey), desKey, desKey) != plain) ++failures[t];
        if (Md5::toHex(Md5::of(plain)).size() != 32) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}
