// Wait instructions a Routine may yield. Anything else it yields (nullptr included) waits
// one frame. Conditions, keepWaiting and operations are tested once per frame, in phase 4,
// from the frame after the yield on.
//
//   WaitUntil{pred}          until pred() is true
//   WaitWhile{pred}          while pred() is true
//   WaitForSeconds{s}        s seconds of game time (scaled), counted from the yield
//   WaitForSecondsRealtime{s} s seconds of real time
//   WaitForEndOfFrame{}      phase 7 of this frame (of the next one when yielded in phase 7)
//   CustomYield&             while keepWaiting() is true
//   AsyncOperation& / std::shared_ptr<an AsyncOperation>   until isDone()
//   Routine                  a nested routine: its values are yielded on; when it ends the
//                            outer routine goes on in the same frame
#pragma once

#include <functional>

namespace platform {

struct WaitUntil {
  std::function<bool()> condition;
};

struct WaitWhile {
  std::function<bool()> condition;
};

struct WaitForSeconds {
  double seconds = 0;
};

struct WaitForSecondsRealtime {
  double seconds = 0;
};

struct WaitForEndOfFrame {};

// A wait of your own: the frame loop asks keepWaiting() once per frame. The object must
// outlive the wait (yield an lvalue, or a temporary within the yield expression).
class CustomYield {
 public:
  virtual ~CustomYield() = default;
  virtual bool keepWaiting() = 0;
};

}  // namespace platform
