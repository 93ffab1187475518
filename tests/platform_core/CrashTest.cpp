// Crash safety of the files that record state: a child process is killed mid-write.
// Kept in its own binary: fork() with no other threads running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "EngineFixture.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"

namespace platform::test {
namespace {

class CrashTest : public EngineTest {
 protected:
  ~CrashTest() override { Preferences::close(); }
};

TEST_F(CrashTest, PreferencesSurviveAKilledProcess) {
  const auto file = folder.path() / "persistent" / "Preferences.sqlite";
  Preferences::close();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Preferences::open(file);
    Preferences::setString("UserAcceptPrivacy_1", "1");
    Preferences::setInt("AppleAudit", 1);
    ::raise(SIGKILL);  // no close, no checkpoint
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  Preferences::open(file);
  EXPECT_EQ(Preferences::getString("UserAcceptPrivacy_1"), "1");
  EXPECT_EQ(Preferences::getInt("AppleAudit"), 1);
}

// A writer killed at random moments leaves the old or the new file, never a mix.
TEST_F(CrashTest, AtomicReplaceLeavesOldOrNewAfterAKill) {
  const auto target = folder.path() / "manifest.json";
  const std::string a(1 << 20, 'a');
  const std::string b(1 << 20, 'b');
  Files::replaceAtomically(target, a);
  for (int round = 0; round < 6; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) Files::replaceAtomically(target, i % 2 ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = Files::readAllText(target);
    EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
  }
}

}  // namespace
}  // namespace platform::test
