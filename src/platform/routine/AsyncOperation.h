// What a routine or a frame-loop task may wait on: an operation that finishes by itself
// (a web request, a file load, a scene load). The frame loop tests `isDone` once per frame.
#pragma once

namespace platform {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  // True once the operation has ended, successfully or not. Safe from any thread.
  virtual bool isDone() const = 0;
  // 0..1; operations that cannot tell report 0 until done, then 1.
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

}  // namespace platform
