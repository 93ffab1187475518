// Smoke runs: CI runs every benchmark once at a tiny size (VEXIL_BENCH_SMOKE=1 in the
// environment) so that each keeps building and working; the figures of such a run mean
// nothing. A benchmark picks its sizes through `sized`.
#pragma once

namespace vexil_bench {

// True when VEXIL_BENCH_SMOKE is set to anything but "" or "0".
bool smokeRun();

// `full` in a real run, `tiny` in a smoke run.
template <class T>
T sized(T full, T tiny) {
  return smokeRun() ? tiny : full;
}

}  // namespace vexil_bench
