// The demo's debug overlay (--debug-overlay): switches the overlay on as the downloaded code
// would, and, when a folder is given, walks it the way a tester does (the small window, then
// the panel and each of its pages, then back) and writes a PNG frame of each step there.
#pragma once

#include <filesystem>

namespace Vexil::App {

class OverlayDemo {
 public:
  // Call after the types are registered, with the frame loop made. An empty folder writes no
  // frames.
  static void start(const std::filesystem::path& framesDir);
  // PNG frames written so far.
  static int framesWritten();
};

}  // namespace Vexil::App
