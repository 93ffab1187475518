// The size of the screen the UI is laid out on and drawn at (a phone's screen on a device;
// here a setting, 1280 x 720 unless the app sets another). Frame thread.
#pragma once

#include "platform/ui/UiGeometry.h"

namespace platform {

class Screen {
 public:
  static int width();
  static int height();
  // Sets the size; each side is clamped to 1..8192.
  static void setResolution(int width, int height);
  // (0, 0, width, height).
  static UiRect rect();
};

}  // namespace platform
