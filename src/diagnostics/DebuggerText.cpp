/*
 * Turns numbers, colours and times into overlay text, each function filling its own local buffer
 * and returning a string copy of it.
 */
#include "diagnostics/DebuggerText.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace diagnostics_text {

std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

std::string FloatText(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built up to the returned end pointer;
  // 0.1f gives "0.1".
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string ColorText(const std::array<float, 4>& rgba) {
  char text[96];
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(rgba[0]),
                static_cast<double>(rgba[1]), static_cast<double>(rgba[2]), static_cast<double>(rgba[3]));
  return text;
}

std::string ClockText(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  // localtime_r fills this local struct, not the shared one std::localtime returns.
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

}  // namespace diagnostics_text
