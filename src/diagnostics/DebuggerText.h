// The text forms the debug overlay writes: frame rates with one decimal, floats in their
// shortest form, colours as "RGBA(r, g, b, a)" with three decimals, "True"/"False", local
// times as "HH:mm:ss", whole megabytes.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace diagnostics_text {

std::string OneDecimal(float value);
std::string FloatText(float value);
std::string ColorText(const std::array<float, 4>& rgba);
inline const char* BoolText(bool value) { return value ? "True" : "False"; }
std::string ClockText(std::chrono::system_clock::time_point when);
// Bytes in whole megabytes, the fraction dropped.
inline std::uint64_t WholeMB(std::uint64_t bytes) { return bytes / 1048576u; }

}  // namespace diagnostics_text
