// Where the frame loop reads real time (seconds, monotonic). Tests inject a ManualClock and
// step it exactly.
#pragma once

#include <atomic>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start, never decreasing.
  virtual double now() const = 0;
  // Returns once now() >= `time` (the frame loop's pacing).
  virtual void waitUntil(double time) = 0;
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  double now() const override;
  void waitUntil(double time) override;  // sleeps

 private:
  long long m_start;
};

// Time moves only when told to; waitUntil jumps ahead. Safe to read from any thread.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 0) : m_now(start) {}
  double now() const override { return m_now.load(); }
  void waitUntil(double time) override;
  void advance(double seconds);
  void set(double time);

 private:
  std::atomic<double> m_now;
};

}  // namespace platform
