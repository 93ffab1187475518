// The executable's command line:
//   --package DIR      the app package (DIR/Assets: read-only assets; DIR/Resources: resource
//                      folders); default: the sample package of the build
//   --data DIR         the persistent data folder; default: $XDG_DATA_HOME/vexil
//                      (~/.local/share/vexil)
//   --max-frames N     end cleanly after N frames (0: no bound)
//   --max-seconds S    end cleanly after S seconds of real time (0: no bound)
//   --log-level L      log, warning or error: the least severe entries the console shows
//   --yes              press the first button of every dialog (unattended runs)
//   --frames-dir DIR   write a PNG of the screen whenever the message line or a dialog changes
//   --audio-out FILE   write what the app plays to FILE (WAV, in real time) instead of a sound
//                      device
//   --debug-overlay    switch the debug overlay on; with --frames-dir, PNG frames of its window
//                      and panel pages go to DIR/overlay
//   --render-sample    also draw the render sample through the render features into the
//                      frames folder (render-sample.png); needs --frames-dir
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/log/Log.h"

namespace Vexil::App {

struct CommandLine {
  std::filesystem::path packageDir;
  std::filesystem::path dataDir;
  std::uint64_t maxFrames = 0;
  double maxSeconds = 0;
  platform::LogLevel logLevel = platform::LogLevel::Log;
  bool autoYes = false;
  std::filesystem::path framesDir;  // empty: no frames written
  std::filesystem::path audioOut;   // empty: sound goes to the machine's output device
  bool debugOverlay = false;
  bool renderSample = false;        // draw the render sample into framesDir

  // The read-only assets folder and the resource folders inside the package.
  std::filesystem::path assetsDir() const { return packageDir / "Assets"; }
  std::filesystem::path resourcesDir() const { return packageDir / "Resources"; }
};

// Parses argv. On --help or a bad command line it prints what CLI11 prints and returns the
// exit code to end with; otherwise fills `out` and returns nothing.
std::optional<int> parseCommandLine(int argc, const char* const* argv, CommandLine& out);

}  // namespace Vexil::App
