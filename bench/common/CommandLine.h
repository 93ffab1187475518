// What the benchmarks need to time the system's command-line tools as baselines.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexil_bench {

// Runs `command` through the shell; a non-zero exit marks the benchmark failed.
void runCommand(const std::string& command, benchmark::State& state);

// What a finished child process used: CPU time of all its threads, and its peak memory.
struct ProgramUsage {
  double cpuSeconds = 0;
  double peakMB = 0;
};

// Starts `args` (args[0] looked up on PATH) without a shell, its standard output into
// `stdoutFile` when one is given, and waits for it: its exit code, -1 when it did not start
// or did not exit. `usage`, when given, receives what the child used.
int runProgram(std::vector<std::string> args, const std::string& stdoutFile = {}, ProgramUsage* usage = nullptr);

// `bytes` as lower-case hex, as command-line tools take keys.
std::string hexOf(std::span<const std::uint8_t> bytes);

}  // namespace vexil_bench
