/*
 * Turns the program arguments into a CommandLine by filling in defaults, letting CLI11 overwrite
 * them, and then converting the log level and paths.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <map>

#include "vexil/BuildSettings.h"

namespace Vexil::App {
namespace {

// A relative or empty XDG_DATA_HOME is ignored and HOME is tried next: with HOME=/home/u the
// result is /home/u/.local/share/vexil. With neither usable, the folder lies in the build tree.
std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / "vexil";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "vexil";
  }
  return std::filesystem::path(vexil::build::kBinaryDir) / "appdata" / "persistent";
}

}  // namespace

// The defaults must be set before the options are added, because the help text captures the values
// at that moment and an absent option leaves its field untouched.
std::optional<int> parseCommandLine(int argc, const char* const* argv, CommandLine& out) {
  out.packageDir = std::filesystem::path(vexil::build::kSourceDir) / "samples" / "package";
  out.dataDir = defaultDataDir();

  CLI::App cli{"Vexil Launcher: plays the splash sequence and runs the start-up.", "vexil"};
  cli.add_option("--package", out.packageDir, "The app package (its Assets and Resources folders)")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  cli.add_option("--data", out.dataDir, "The persistent data folder")->capture_default_str();
  cli.add_option("--max-frames", out.maxFrames, "End cleanly after this many frames (0: no bound)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--max-seconds", out.maxSeconds, "End cleanly after this many seconds (0: no bound)")
      ->check(CLI::NonNegativeNumber);
  // The keys must match the names the option accepts below; that check is what keeps the lookup
  // after parsing from throwing.
  const std::map<std::string, platform::LogLevel> levels{
      {"log", platform::LogLevel::Log}, {"warning", platform::LogLevel::Warning}, {"error", platform::LogLevel::Error}};
  std::string level = "log";
  cli.add_option("--log-level", level, "Least severe log entries shown: log, warning or error")
      ->check(CLI::IsMember({"log", "warning", "error"}))
      ->capture_default_str();

  cli.add_flag("--yes", out.autoYes, "Press the first button of every dialog");
  auto* framesDir = cli.add_option("--frames-dir", out.framesDir, "Write PNG frames of the screen here on every change");
  cli.add_flag("--render-sample", out.renderSample,
               "Also draw the render sample through the render features into the frames folder (render-sample.png)")
      ->needs(framesDir);
  cli.add_option("--audio-out", out.audioOut, "Write what the app plays to this WAV file instead of a sound device");
  cli.add_flag("--debug-overlay", out.debugOverlay,
               "Switch the debug overlay on; with --frames-dir, write PNG frames of it to DIR/overlay");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help gives code 0, which is still a present value: the caller must test whether the optional
    // holds something, not whether the code is non-zero.
    return cli.exit(error);
  }
  out.logLevel = levels.at(level);
  // Folders become absolute once, so addresses built from them hold absolute paths.
  out.packageDir = std::filesystem::absolute(out.packageDir);
  out.dataDir = std::filesystem::absolute(out.dataDir);
  // Empty means the option was not given, so it has to stay empty instead of becoming a path.
  if (!out.framesDir.empty()) out.framesDir = std::filesystem::absolute(out.framesDir);
  if (!out.audioOut.empty()) out.audioOut = std::filesystem::absolute(out.audioOut);
  return std::nullopt;
}

}  // namespace Vexil::App
