// What the benchmarks need to time the system's command-line tools as baselines.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

namespace vexil_bench {

// Runs `command` through the shell; a non-zero exit marks the benchmark failed.
void runCommand(const std::string& command, benchmark::State& state);

// `bytes` as lower-case hex, as command-line tools take keys.
std::string hexOf(std::span<const std::uint8_t> bytes);

}  // namespace vexil_bench
