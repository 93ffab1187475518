/*
 * Reads the environment variable once and gives that same answer for the rest of the process.
 */
#include "common/Smoke.h"

#include <cstdlib>
#include <string_view>

namespace vexil_bench {

bool smokeRun() {
  static const bool smoke = [] {
    const char* value = std::getenv("VEXIL_BENCH_SMOKE");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
  }();
  return smoke;
}

}  // namespace vexil_bench
