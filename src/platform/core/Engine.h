// The engine's process-wide state as one unit: reset() tears down every scene and object,
// waiting routine or task, posted work, hook, time and app-service record, and the resource
// cache, leaving a fresh empty "Untitled" scene. For tests (between cases) and for shutdown.
// The type registry and folder settings are kept.
#pragma once

namespace platform {

class Engine {
 public:
  static void reset();
};

}  // namespace platform
