// Killed update runs: vexil-flowrunner runs the flow (with the build's window of requests in
// flight, 8 by default) against a slow devserver and is killed with SIGKILL at a chosen moment (during a download, right after a bundle is stored, during a
// manifest write, during the last manifest write); a new run must then finish the update, and
// the bundle folder and manifest must equal those of an uninterrupted run, byte for byte.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "platform_net/DevServerFixture.h"
#include "vexil/BuildSettings.h"

extern char** environ;

namespace {

using namespace flowtest;

const fs::path kSampleResources = fs::path(vexil::build::kSourceDir) / "samples/package/Resources";
constexpr const char* kManifestTemporary = ".PatchManifest.json.tmp-";

// What the watcher sees: the runner's output lines and file events in the bundle folder.
struct Event {
  enum Kind { Line, Created, MovedIn } kind;
  std::string text;  // the line, or the file name
};

struct RunResult {
  bool killed = false;
  int exitCode = -1;  // when not killed
  std::vector<std::string> lines;
};

class CrashTest : public ::testing::Test {
 protected:
  CrashTest() {
    for (int i = 0; i < 5; ++i) {
      std::string bytes(static_cast<std::size_t>(120000 + 1000 * i), static_cast<char>('a' + i));
      bytes[7] = static_cast<char>(i);
      release.add({.name = "bundle" + std::to_string(i) + ".ab", .bytes = bytes,
                   .assets = {"assets/b" + std::to_string(i) + "/a.prefab"}});
    }
    release.add({.name = "tail", .bytes = std::string(90000, 't')});  // no extension
    release.publish();
    server = std::make_unique<devtest::DevServer>(devtest::DevServerOptions{.root = serverRoot.path()});
    // Each bundle pauses half way: downloads take long enough to be caught in flight.
    server->setFaults(R"({"/line/Bundles/Android/*": {"stallAfterBytes": 60000, "stallMs": 120}})");
  }

  fs::path persistentOf(const std::string& run) const { return work.path() / run / "persistent"; }
  fs::path bundleFolderOf(const std::string& run) const { return persistentOf(run) / "Bundles/Android"; }

  // Runs vexil-flowrunner on the run's folders; `killWhen` sees every event and answers true
  // to kill the runner at that moment (null: let it finish). Bounded by 60 s.
  RunResult run(const std::string& name, const std::function<bool(const Event&)>& killWhen) {
    fs::create_directories(bundleFolderOf(name));  // watched from the start
    fs::create_directories(work.path() / name / "package");
    RunResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ::inotify_add_watch(watch, bundleFolderOf(name).c_str(), IN_CREATE | IN_MOVED_TO);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> args = {VEXIL_FLOWRUNNER_PATH,
                                     "--persistent", persistentOf(name).string(),
                                     "--package", (work.path() / name / "package").string(),
                                     "--resources", kSampleResources.string(),
                                     "--root", server->baseUrl(),
                                     "--sub", kSub,
                                     "--max-seconds", "50"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);

    std::string pending;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool open = true;
    while (open && !result.killed && std::chrono::steady_clock::now() < end) {
      pollfd fds[2] = {{out[0], POLLIN, 0}, {watch, POLLIN, 0}};
      if (::poll(fds, 2, 100) <= 0) continue;
      std::vector<Event> events;
      // File events first: they happened before the output that follows them.
      if (fds[1].revents & POLLIN) {
        alignas(inotify_event) char buffer[8192];
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
          const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
          if (e->len > 0) events.push_back({(e->mask & IN_CREATE) ? Event::Created : Event::MovedIn, e->name});
          at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
      }
      if (fds[0].revents & (POLLIN | POLLHUP)) {
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) open = false;
        pending.append(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
          events.push_back({Event::Line, pending.substr(0, nl)});
          result.lines.push_back(pending.substr(0, nl));
          pending.erase(0, nl + 1);
        }
      }
      for (const Event& event : events) {
        if (killWhen && killWhen(event)) {
          ::kill(pid, SIGKILL);
          result.killed = true;
          break;
        }
      }
    }
    if (!result.killed && open) ::kill(pid, SIGKILL);  // over time
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!result.killed && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    ::close(out[0]);
    ::close(watch);
    return result;
  }

  devtest::TempFolder work;
  devtest::TempFolder serverRoot;
  Release release{serverRoot.path(), "7.0"};
  std::unique_ptr<devtest::DevServer> server;
};

std::uint64_t sizeUpTo(const Release& release, std::size_t count) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += release.specs()[i].bytes.size();
  return total;
}

TEST_F(CrashTest, ARunKilledAnywhereIsFinishedByTheNextRun) {
  const RunResult reference = run("reference", nullptr);
  ASSERT_EQ(reference.exitCode, 0) << (reference.lines.empty() ? "" : reference.lines.back());
  const auto expected = snapshot(bundleFolderOf("reference"));
  ASSERT_EQ(expected.size(), release.specs().size() + 1);  // the bundles and the manifest

  const std::uint64_t thirdStarts = sizeUpTo(release, 2), thirdEnds = sizeUpTo(release, 3);
  struct Case {
    const char* name;
    std::function<bool(const Event&)> killWhen;
  };
  int manifestWrites = 0;
  bool lastStored = false;
  const std::vector<Case> cases = {
      {"during a download",
       [&](const Event& e) {
         if (e.kind != Event::Line || e.text.rfind("progress ", 0) != 0) return false;
         const std::uint64_t done = std::stoull(e.text.substr(9));
         return done > thirdStarts && done < thirdEnds;
       }},
      {"right after a bundle",
       [&](const Event& e) { return e.kind == Event::MovedIn && e.text == release.specs()[1].name; }},
      {"during a manifest write",
       [&](const Event& e) {
         // The first rewrite: with a window in flight the stored bundles go into few, larger writes.
         return e.kind == Event::Created && e.text.rfind(kManifestTemporary, 0) == 0 && ++manifestWrites == 1;
       }},
      {"during the last manifest write",
       [&](const Event& e) {
         if (e.kind == Event::MovedIn && e.text == release.specs().back().name) lastStored = true;
         return lastStored && e.kind == Event::Created && e.text.rfind(kManifestTemporary, 0) == 0;
       }},
  };
  int interruptedWrites = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    manifestWrites = 0;
    lastStored = false;
    const std::string name = "case" + std::to_string(i);
    const RunResult killed = run(name, cases[i].killWhen);
    ASSERT_TRUE(killed.killed) << "the runner ended before the moment came";
    for (const auto& [file, bytes] : snapshot(bundleFolderOf(name)))
      if (file.rfind(kManifestTemporary, 0) == 0) ++interruptedWrites;

    const RunResult next = run(name, nullptr);
    ASSERT_EQ(next.exitCode, 0) << (next.lines.empty() ? "" : next.lines.back());
    EXPECT_EQ(snapshot(bundleFolderOf(name)), expected);
  }
  // The kills at a manifest write came while it was being written, at least once.
  std::cout << "manifest writes interrupted before their rename: " << interruptedWrites << "\n";
  EXPECT_GE(interruptedWrites, 1);
}

}  // namespace
