// The launcher executable: reads the command line, sets the app folders, registers the
// system's types in layer order, loads the first scene (the splash) and runs the frame loop
// until a bound is reached or the app quits. Exit codes (each non-zero one with a last line
// saying why):
//   0  a clean end after the hand-over to the downloaded code
//   1  a fatal error (no package configuration, no first scene, a bad command line)
//   2  the start-up did not reach the game: a failure dialog, or the bound before the hand-over
//   3  the user chose to quit before the hand-over (declined the download)
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <unistd.h>

#include "CommandLine.h"
#include "OverlayDemo.h"
#include "diagnostics/RegisterTypes.h"
#include "RenderSampleOption.h"
#include "framework/RegisterTypes.h"
#include "hotfix/RegisterTypes.h"
#include "launcher/base/RegisterTypes.h"
#include "launcher/base/NativeConfirmUI.h"
#include "launcher/base/NativeUpdateUI.h"
#include "launcher/base/StartupFailure.h"
#include "launcher/base/StartupOutcome.h"
#include "launcher/startup/RegisterTypes.h"
#include "patchway/RegisterTypes.h"
#include "rendering/RegisterTypes.h"
#include "sdk/RegisterTypes.h"
#include "platform/core/AnimationController.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/RenderContext.h"
#include "platform/render/SceneCamera.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/terminal/TerminalFrontEnd.h"

namespace {

// The first scene, in the package's assets folder.
constexpr const char* kFirstScene = "Scenes/Launcher.json";

constexpr int kFatal = 1;
constexpr int kNotHandedOver = 2;
constexpr int kUserQuit = 3;

int fail(const std::string& reason, int code = kFatal) {
  std::fprintf(stderr, "vexil: %s\n", reason.c_str());
  return code;
}

// Where a start-up that did not reach the game stood, as the user saw it.
std::string whereItStood() {
  const auto dialog = Game::StartupOutcome::LastDialog();
  if (platform::Application::quitRequested() && dialog) return "it quit from the dialog \"" + *dialog + "\"";
  std::string where = "the time bound passed";
  const NativeUpdateUI* screen = NativeUpdateUI::Instance();
  if (screen != nullptr && screen->_message && !screen->_message->text().empty()) {
    where += " at \"" + screen->_message->text() + "\"";
  }
  if (screen != nullptr && screen->_confirmUI && screen->_confirmUI->sceneObject()->isActiveWithParents() && dialog) {
    where += ", the dialog \"" + *dialog + "\" waiting for an answer";
  }
  return where;
}

// In layer order: each layer's types may name the ones below.
void registerTypes() {
  platform::registerUiTypes();
  platform::registerAudioTypes();
  platform::registerAnimationTypes();
  platform::render::registerSceneCameraType();
  Vexil::RegisterFrameworkTypes();
  RegisterDiagnosticsTypes();
  Patchway::Runtime::RegisterPatchwayTypes();
  CustomProcessing::RegisterRenderingTypes();
  Game::RegisterLauncherBaseTypes();
  Game::RegisterHotfixTypes();
  Game::RegisterSdkTypes();
  Game::Splash::RegisterLauncherStartupTypes();
}

int run(const Vexil::App::CommandLine& options) {
  platform::Log::installConsole(options.logLevel);
  if (!platform::Files::createFolders(options.dataDir)) {
    return fail("cannot create the data folder " + options.dataDir.string());
  }
  platform::AppFolders::configure(options.dataDir, options.assetsDir(), options.resourcesDir());

  if (!options.framesDir.empty() && !platform::Files::createFolders(options.framesDir)) {
    return fail("cannot create the frames folder " + options.framesDir.string());
  }
  if (!options.audioOut.empty()) {
    if (!platform::Files::createFolders(options.audioOut.parent_path())) {
      return fail("cannot create the folder of the sound output " + options.audioOut.string());
    }
    std::string error;
    if (!platform::AudioDevice::shared().writeTo(options.audioOut, error)) return fail(error);
  }

  platform::FrameLoop loop;
  registerTypes();
  if (options.renderSample) {
    const auto png = options.framesDir / "render-sample.png";
    if (auto error = Vexil::App::writeRenderSample(png)) return fail("the render sample could not be drawn: " + *error);
    std::printf("vexil: the render sample is in %s\n", png.c_str());
  }
  platform::TerminalOptions screen;
  screen.interactive = ::isatty(STDOUT_FILENO) == 1;
  // Keys come from a terminal or a pipe; a closed or empty input ends the reading by itself.
  screen.inputFd = STDIN_FILENO;
  screen.autoYes = options.autoYes;
  screen.framesDir = options.framesDir.string();
  platform::TerminalFrontEnd frontEnd(screen);
  frontEnd.attach();
  // The overlay draws through the render context; the app makes one if nothing else has.
  std::unique_ptr<platform::render::RenderContext> renderContext;
  if (options.debugOverlay) {
    if (!platform::render::RenderContext::current()) renderContext = std::make_unique<platform::render::RenderContext>();
    Vexil::App::OverlayDemo::start(options.framesDir.empty() ? options.framesDir : options.framesDir / "overlay");
  }
  if (!platform::SceneManager::loadScene(kFirstScene)) {
    return fail(std::string("the first scene ") + kFirstScene + " could not be loaded from " +
                options.assetsDir().string());
  }
  std::uint64_t frames = 0;
  if (!Game::StartupFailure::Reason()) frames = loop.run(options.maxFrames, options.maxSeconds);

  const auto failure = Game::StartupFailure::Reason();
  const bool handedOver = Game::StartupOutcome::IsHandedOver();
  const bool userQuit = !handedOver && platform::Application::quitRequested() && Game::StartupOutcome::DeclinedLastChoice();
  const std::string where = handedOver ? std::string() : whereItStood();
  frontEnd.detach();
  platform::Engine::reset();
  platform::GuiSystem::shutdown();
  // Closing the device completes the sound output file.
  platform::AudioDevice::shared().close();
  if (failure) return fail(*failure);
  if (!options.framesDir.empty()) {
    std::printf("vexil: %zu frames of the screen written to %s\n", frontEnd.framesWritten(),
                options.framesDir.c_str());
  }
  if (Vexil::App::OverlayDemo::framesWritten() > 0) {
    std::printf("vexil: %d frames of the debug overlay written to %s\n", Vexil::App::OverlayDemo::framesWritten(),
                (options.framesDir / "overlay").c_str());
  }
  if (!options.audioOut.empty()) std::printf("vexil: the sound it played is in %s\n", options.audioOut.c_str());
  std::fflush(stdout);
  if (userQuit) return fail("quit before the game started: " + where, kUserQuit);
  if (!handedOver) return fail("the start-up did not reach the game: " + where, kNotHandedOver);
  std::printf("vexil: ended cleanly after %llu frames\n", static_cast<unsigned long long>(frames));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Vexil::App::CommandLine options;
  if (auto exitCode = Vexil::App::parseCommandLine(argc, argv, options)) return *exitCode;
  try {
    return run(options);
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}
