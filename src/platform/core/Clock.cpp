#include "platform/core/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
long long steadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SystemClock::SystemClock() : m_start(steadyNanos()) {}

double SystemClock::now() const { return static_cast<double>(steadyNanos() - m_start) * 1e-9; }

void SystemClock::waitUntil(double time) {
  const double wait = time - now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void ManualClock::waitUntil(double time) {
  double current = m_now.load();
  while (current < time && !m_now.compare_exchange_weak(current, time)) {
  }
}

void ManualClock::advance(double seconds) {
  if (seconds <= 0) return;
  double current = m_now.load();
  while (!m_now.compare_exchange_weak(current, current + seconds)) {
  }
}

void ManualClock::set(double time) {
  double current = m_now.load();
  while (current < time && !m_now.compare_exchange_weak(current, time)) {
  }
}

}  // namespace platform
