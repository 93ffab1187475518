// The display the screen sits on, as the desktop build defines it: it has no panel of its own
// to ask, so its density, refresh rate and sleep time-out are settings (96 dots per inch,
// 60 Hz, -1: the screen never sleeps). The resolution is the screen's (Screen). Frame thread.
#pragma once

namespace platform {

class DisplaySettings {
 public:
  static float dpi();
  static int refreshRate();
  // Seconds of no input before the screen dims; -1 never, -2 the system's setting.
  static int sleepTimeout();

  static void setDpi(float dpi);
  static void setRefreshRate(int hertz);
  static void setSleepTimeout(int seconds);
};

}  // namespace platform
