// vexil-flowrunner: runs the start-up update (PatchwayX.StartPatchway) headless against the
// given folders and download root, with a visual that answers the download question itself and
// writes what the flow reports to standard output, one flushed line per report:
//
//   hide | state N | version LOCAL REMOTE | confirm TOTAL | progress DONE TOTAL | error MSG
//
// (progress only when it changed; line breaks in MSG written as "\n"), then "peak-rss-kb N",
// "cpu-seconds S" and "manifest-writes N" for measurements. Frames are paced at --fps (60, as the
// app runs) and the frame thread sleeps between them. The last line is "complete", "error" or "declined";
// exit 0, 1 or 2 (3: bad command line or time bound reached).
// For the crash tests and the benchmark, which need the flow in a process of its own.
#include <unistd.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "patchway/ManifestWriteBehind.h"
#include "patchway/IPatchwayVisual.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "patchway/RegisterTypes.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/io/AppFolders.h"

namespace {

using Patchway::Runtime::EnumPatchwayState;

enum class Outcome { Running, Complete, Error, Declined };

class PrintingVisual final : public Patchway::Runtime::IPatchwayVisual {
 public:
  explicit PrintingVisual(bool accept) : m_accept(accept) {}

  void StateChange(EnumPatchwayState state) override {
    std::printf("state %d\n", static_cast<int>(state));
    std::fflush(stdout);
    if (state == EnumPatchwayState::Complete) end(Outcome::Complete);
  }
  void ShowDownloadProgress(std::uint64_t done, std::uint64_t total) override {
    if (done == m_lastDone && total == m_lastTotal) return;
    m_lastDone = done;
    m_lastTotal = total;
    std::printf("progress %llu %llu\n", static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
    std::fflush(stdout);
  }
  void HideDownloadProgress() override { line("hide"); }
  void DownloadConfirm(std::uint64_t total, std::function<void(bool)> confirm) override {
    std::printf("confirm %llu\n", static_cast<unsigned long long>(total));
    std::fflush(stdout);
    if (!m_accept) outcome = Outcome::Declined;  // the flow asks the app to quit itself
    confirm(m_accept);
  }
  void OnError(const std::string& msg, const std::optional<std::string>&, std::function<void()>,
               const std::string&) override {
    std::string flat;
    for (char c : msg) flat += c == '\n' ? std::string("\\n") : std::string(1, c);
    line("error " + flat);
    end(Outcome::Error);
  }
  void SetVersion(const std::string& local, const std::string& remote) override {
    line("version " + local + " " + remote);
  }

  Outcome outcome = Outcome::Running;

 private:
  // The run is over: the frame loop stops after this frame.
  void end(Outcome how) {
    outcome = how;
    platform::Application::quit();
  }
  static void line(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }
  bool m_accept;
  std::uint64_t m_lastDone = UINT64_MAX;
  std::uint64_t m_lastTotal = UINT64_MAX;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Runs the start-up update headless");
  std::filesystem::path persistent, package, resources;
  std::string root, sub = "line";
  bool decline = false;
  double maxSeconds = 600;
  double framesPerSecond = 60;
  app.add_option("--persistent", persistent, "persistent data folder")->required();
  app.add_option("--package", package, "app package assets folder")->required();
  app.add_option("--resources", resources, "resource folders (with PatchwaySettings)")->required();
  app.add_option("--root", root, "download root (RootPath), e.g. http://127.0.0.1:8080")->required();
  app.add_option("--sub", sub, "release line under the root (SubPath)");
  app.add_flag("--decline", decline, "answer the download question with no");
  app.add_option("--max-seconds", maxSeconds, "give up after this long");
  app.add_option("--fps", framesPerSecond, "frames a second, paced as the app paces them (0: unpaced)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 3;
  }

  using Patchway::Runtime::PatchwayX;
  // Absolute, as the app makes them: the flow reads the package by file:// address.
  platform::AppFolders::configure(std::filesystem::absolute(persistent), std::filesystem::absolute(package),
                                  std::filesystem::absolute(resources));
  platform::FrameLoop loop;
  // Paced like the app: the frame thread sleeps between frames instead of spinning.
  loop.setTargetFrameRate(framesPerSecond);
  Patchway::Runtime::RegisterPatchwayTypes();
  PatchwayX::OnSettingLoaded().add([&] {
    PatchwayX::Setting()->RootPath = root;
    PatchwayX::Setting()->SubPath = sub;
  });

  PrintingVisual visual(!decline);
  PatchwayX::BeginCoroutine(PatchwayX::StartPatchway(&visual));
  // The app's own loop: paced frames until the flow's outcome asks to quit or the time bound.
  loop.run(0, maxSeconds);
  const Outcome outcome = visual.outcome;
  platform::Engine::reset();
  // Peak memory of this process (VmHWM: of this program's own address space, unlike the
  // rusage of a spawned child, which starts from its parent's).
  {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) std::printf("peak-rss-kb %lld\n", std::atoll(line.c_str() + 6));
  }
  {
    // CPU time of the whole process (every thread), beside its wall time.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("cpu-seconds %.3f\n", cpu);
  }
  std::printf("manifest-writes %llu\n",
              static_cast<unsigned long long>(Patchway::Runtime::ManifestWriteBehind::WritesDone()));
  switch (outcome) {
    case Outcome::Complete:
      std::printf("complete\n");
      return 0;
    case Outcome::Error:
      std::printf("error\n");
      return 1;
    case Outcome::Declined:
      std::printf("declined\n");
      return 2;
    case Outcome::Running:
      break;
  }
  std::printf("time bound reached\n");
  return 3;
}
