// Frame time, as the frame loop advanced it in phase 1 of the current frame.
// Frame thread only (realTimeSinceStart is safe from any thread).
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  // Game seconds of this frame: real seconds times timeScale.
  static double gameDelta();
  static double realDelta();
  // Game seconds since the frame loop started, at the start of this frame.
  static double time();
  static double realTime();
  // Real seconds since the frame loop started, read now (not at the frame's start).
  static double realTimeSinceStart();
  // Frames begun so far (1 during the first frame).
  static std::uint64_t frameCount();
  static double timeScale();
  // 0 pauses game time; negative values count as 0.
  static void setTimeScale(double scale);
};

}  // namespace platform
