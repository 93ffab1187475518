#include "patchway/ByteSizeText.h"

#include <cmath>
#include <cstdio>

namespace Patchway::Runtime {

namespace {

// Two decimals of a single-precision value, halves rounded away from zero.
std::string TwoDecimals(float value) {
  // A float times 100 is exact in a double, so the rounding sees the value itself.
  const long long hundredths = std::llround(static_cast<double>(value) * 100.0);
  char text[64];
  std::snprintf(text, sizeof text, "%lld.%02lld", hundredths / 100, hundredths % 100);
  return text;
}

}  // namespace

std::string ByteSizeText(std::uint64_t byteCount) {
  if (byteCount < 1024) return std::to_string(byteCount) + "B";
  // Dividing a float by a power of two is exact: the only rounding is the last step's.
  if (byteCount < 1048576) return TwoDecimals(static_cast<float>(byteCount) / 1024.0f) + "KB";
  return TwoDecimals(static_cast<float>(byteCount) / 1048576.0f) + "MB";
}

}  // namespace Patchway::Runtime
