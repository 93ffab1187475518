/*
 * Keeps the console output of the base class and records each usable run's time and counters in a
 * map by run name. The library reports runs first and finalizes last, which is when the summary
 * callback gets the filled reporter. The look-ups share one name search, and a missing run yields
 * an empty result instead of an error.
 */
#include "common/RatioReporter.h"

#include <cstdio>

namespace vexil_bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // A failed run's time is not a measurement. Of repetitions only the median counts: it comes
    // after the repetitions' own runs and takes their place.
    if (run.error_occurred) continue;
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
    // A later report under the same name overwrites the earlier one, which is how the median
    // replaces the single repetitions.
    Timing& timing = m_runs[run.run_name.str()];
    timing = {run.GetAdjustedRealTime(), run.time_unit, {}};
    for (const auto& [key, value] : run.counters) timing.counters[key] = value.value;
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  if (m_summary) m_summary(*this);
}

const RatioReporter::Timing* RatioReporter::find(std::string_view name) const {
  if (auto exact = m_runs.find(name); exact != m_runs.end()) return &exact->second;
  // "BM_x" also names "BM_x/real_time", "BM_x/iterations:3/real_time", ...
  for (auto it = m_runs.lower_bound(name); it != m_runs.end() && it->first.starts_with(name); ++it) {
    // The '/' keeps a longer name from matching: "BM_x" finds "BM_x/10" but passes over
    // "BM_x10/real_time". With several variants the first in map order wins.
    if (it->first.size() > name.size() && it->first[name.size()] == '/') return &it->second;
  }
  return nullptr;
}

std::optional<double> RatioReporter::time(std::string_view name) const {
  const Timing* found = find(name);
  return found != nullptr ? std::optional<double>(found->time) : std::nullopt;
}

std::optional<double> RatioReporter::counter(std::string_view name, std::string_view counter) const {
  const Timing* found = find(name);
  if (found == nullptr) return std::nullopt;
  const auto value = found->counters.find(counter);
  return value != found->counters.end() ? std::optional<double>(value->second) : std::nullopt;
}

std::optional<double> RatioReporter::ratio(std::string_view run, std::string_view base) const {
  const auto mine = time(run);
  const auto baseline = time(base);
  // A zero baseline gives no ratio, which avoids the division.
  if (!mine || !baseline || *baseline <= 0) return std::nullopt;
  return *mine / *baseline;
}

void RatioReporter::printRatio(std::string_view label, std::string_view run, std::string_view base) const {
  const Timing* mine = find(run);
  const Timing* baseline = find(base);
  if (mine == nullptr || baseline == nullptr || baseline->time <= 0) return;
  // A string_view need not end in a null, so the label is printed with an explicit length.
  std::printf("%.*s: %.2f %s vs %.2f %s, ratio %.2f\n", static_cast<int>(label.size()), label.data(), mine->time,
              benchmark::GetTimeUnitString(mine->unit), baseline->time, benchmark::GetTimeUnitString(baseline->unit),
              mine->time / baseline->time);
}

}  // namespace vexil_bench
