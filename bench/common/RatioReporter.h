// The benchmarks' console output plus, at the end, lines that set a run beside its baseline:
// each run's real time per iteration is kept by name, and a summary given to the reporter
// prints the ratios once every run is done. A repeated benchmark counts by its median.
//
//   vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
//     r.printRatio("MD5: Md5 / md5sum", "BM_Md5Files", "BM_Baseline_Md5sum");
//   });
//   benchmark::RunSpecifiedBenchmarks(&reporter);
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using Summary = std::function<void(const RatioReporter&)>;

  explicit RatioReporter(Summary summary = {}) : m_summary(std::move(summary)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // Real time per iteration, in the run's own time unit, of the run named `name` (the name
  // as registered, e.g. "BM_Md5Files" for "BM_Md5Files/real_time"); none when it did not run
  // or failed.
  std::optional<double> time(std::string_view name) const;
  // The user counter `counter` of the run named `name`; none when it did not run or has no such counter.
  std::optional<double> counter(std::string_view name, std::string_view counter) const;
  // `run`'s time over `base`'s, when both ran and `base` took any time.
  std::optional<double> ratio(std::string_view run, std::string_view base) const;
  // Prints "<label>: <run> ms vs <base> ms, ratio <run/base>" (in the run's unit) when there is a ratio.
  void printRatio(std::string_view label, std::string_view run, std::string_view base) const;

 private:
  struct Timing {
    double time = 0;
    benchmark::TimeUnit unit = benchmark::kNanosecond;
    std::map<std::string, double, std::less<>> counters;
  };
  const Timing* find(std::string_view name) const;

  Summary m_summary;
  std::map<std::string, Timing, std::less<>> m_runs;  // by the full run name, without an aggregate's suffix
};

}  // namespace vexil_bench
