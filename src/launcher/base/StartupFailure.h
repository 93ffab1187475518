// StartupFailure: why the start-up cannot go on (no package configuration, no root template).
// The step that finds it reports it and the app quits; the executable turns it into its
// one-line reason and a non-zero exit. Frame thread only.
#pragma once

#include <optional>
#include <string>

namespace Game {

class StartupFailure {
 public:
  // Records the reason (the first one stays) and asks the engine to quit.
  static void Report(std::string reason);
  // The reported reason, if any.
  static const std::optional<std::string>& Reason();
  static void Clear();
};

}  // namespace Game
