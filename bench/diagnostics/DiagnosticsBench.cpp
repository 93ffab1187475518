// The debug overlay's cost on the frame thread:
//   LogLine/NoOverlay       one CDebug::Log line with the console sink (to /dev/null) and the
//                           overlay off: the baseline
//   LogLine/Captured/N      the same line with the overlay on and N lines kept (the list full,
//                           so each new line pushes one out): the writer's share and the frame
//                           thread's hand-over and capture, per line
//   Frame/Empty             one frame of the frame loop with nothing to draw
//   Frame/Overlay/N         one frame with the overlay's panel on the Log page and N lines kept:
//                           layout, ImGui's draw lists and the GL draw on the render context,
//                           finished
// Targets: a captured line <= 2x the log without the overlay; a frame with 1,000 lines kept
// <= 2x one with 10 (the page walks every line but only the rows in view are built and drawn).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/RatioReporter.h"
#include "diagnostics/ProfileInfoDebugger.h"
#include "diagnostics/RegisterTypes.h"
#include "framework/CDebug.h"
#include "framework/RegisterTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/gui/GuiSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderContext.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"

// The overlay's private steps, as its tests reach them.
struct ProfileInfoDebuggerTestAccess {
  static void take(ProfileInfoDebugger& o) { o.TakeCapturedLines(); }
  static void fill(ProfileInfoDebugger& o, int lines) {
    for (int i = 0; i < lines; ++i) {
      o.LogCallBack("[Patchway] bundle " + std::to_string(i) + " is up to date", "",
                    i % 7 == 0 ? platform::LogLevel::Warning : platform::LogLevel::Log);
    }
  }
  static void showLogPage(ProfileInfoDebugger& o) {
    o.showDebugger = true;
    o.windowTypeIndex = 0;
  }
  static std::size_t kept(ProfileInfoDebugger& o) { return o.logCache.size(); }
};
using Access = ProfileInfoDebuggerTestAccess;

namespace {

constexpr const char* kLine = "[BundleManager] LoadAsset Assets/Res/UI/MainPanel.prefab done in 12 ms";
// Lines handed to the frame thread between two frames.
constexpr int kLinesPerFrame = 64;

platform::render::RenderContext& renderContext() {
  static platform::render::RenderContext context;
  context.makeCurrent();
  return context;
}

// Standard output goes to /dev/null while a measured loop writes console lines.
class QuietConsole {
 public:
  QuietConsole() : m_saved(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    platform::Log::installConsole(platform::LogLevel::Log);
  }
  ~QuietConsole() {
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
  }

 private:
  int m_saved;
};

// A fresh engine with a frame loop on a manual clock and the overlay's types.
struct Engine {
  Engine() : clock(std::make_shared<platform::ManualClock>(2.0)), loop(clock) {
    renderContext();
    platform::Engine::reset();
    platform::GuiSystem::shutdown();
    platform::registerUiTypes();
    Vexil::RegisterFrameworkTypes();
    RegisterDiagnosticsTypes();
    platform::Screen::setResolution(1085, 2345);
  }
  ~Engine() {
    platform::Engine::reset();
    platform::GuiSystem::shutdown();
  }
  // One frame, with the GL work it queued finished (a screen would present it).
  void frame() {
    clock->advance(1.0 / 60);
    loop.step();
    glFinish();
  }
  std::shared_ptr<platform::ManualClock> clock;
  platform::FrameLoop loop;
};

void BM_LogLine_NoOverlay(benchmark::State& state) {
  Engine engine;
  QuietConsole quiet;
  for (auto _ : state) CDebug::Log(kLine);
}

void BM_LogLine_Captured(benchmark::State& state) {
  Engine engine;
  ProfileInfoDebugger& overlay = *ProfileInfoDebugger::Ins();
  overlay.IsDebugger = true;
  overlay.MaxRows = static_cast<std::int32_t>(state.range(0));
  Access::fill(overlay, overlay.MaxRows);
  Access::take(overlay);  // attaches the capture
  QuietConsole quiet;
  int pending = 0;
  for (auto _ : state) {
    CDebug::Log(kLine);
    if (++pending == kLinesPerFrame) {
      Access::take(overlay);
      pending = 0;
    }
  }
  Access::take(overlay);
  if (Access::kept(overlay) != static_cast<std::size_t>(overlay.MaxRows)) state.SkipWithError("the list lost its size");
}

void BM_Frame_Empty(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.frame();
}

void BM_Frame_Overlay(benchmark::State& state) {
  Engine engine;
  ProfileInfoDebugger& overlay = *ProfileInfoDebugger::Ins();
  overlay.IsDebugger = true;
  Access::showLogPage(overlay);
  Access::fill(overlay, static_cast<int>(state.range(0)));
  for (int i = 0; i < 5; ++i) engine.frame();  // fonts baked, layout settled
  for (auto _ : state) engine.frame();
  if (!platform::GuiSystem::hasRenderer()) state.SkipWithError("the GUI has no renderer");
}

BENCHMARK(BM_LogLine_NoOverlay);
BENCHMARK(BM_LogLine_Captured)->Arg(10)->Arg(1000);
BENCHMARK(BM_Frame_Empty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Overlay)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    std::printf("Targets: a captured line <= 2x the log without the overlay; 1,000 lines kept <= 2x 10 kept\n");
    r.printRatio("Captured line, 1,000 kept / log without the overlay", "BM_LogLine_Captured/1000",
                 "BM_LogLine_NoOverlay");
    r.printRatio("Captured line, 1,000 kept / 10 kept", "BM_LogLine_Captured/1000", "BM_LogLine_Captured/10");
    r.printRatio("Overlay frame, 1,000 lines kept / 10 kept", "BM_Frame_Overlay/1000", "BM_Frame_Overlay/10");
    r.printRatio("Overlay frame, 1,000 lines kept / empty frame", "BM_Frame_Overlay/1000", "BM_Frame_Empty");
    r.printRatio("Overlay frame, 10 lines kept / empty frame", "BM_Frame_Overlay/10", "BM_Frame_Empty");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
