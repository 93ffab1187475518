// DateTime: a calendar date and time of day (years 1 to 9999, microsecond steps, no time
// zone), the date kind of boxed values. Its text form is the invariant one the desktop uses:
// "2024-06-01 10:00:00", with ".ffffff" added when there are fractions of a second.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DateTime {
 public:
  // 0001-01-01 00:00:00.
  constexpr DateTime() = default;

  // The date and time from its parts; none when a part is out of range (month 13, 30 February).
  static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           int microsecond = 0);
  // Reads "yyyy-MM-dd", optionally followed by " HH:mm", " HH:mm:ss" or " HH:mm:ss.f" (one to
  // six digits); 'T' may stand for the blank, '/' for the dashes, a trailing 'Z' is ignored,
  // and blanks around the text are skipped. None for anything else.
  static std::optional<DateTime> parse(std::string_view text);
  // "yyyy-MM-dd HH:mm:ss", plus ".ffffff" when the microseconds are not 0.
  std::string toText() const;

  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(timeOfDay() / kMicrosPerHour); }
  int minute() const { return static_cast<int>(timeOfDay() / kMicrosPerMinute % 60); }
  int second() const { return static_cast<int>(timeOfDay() / kMicrosPerSecond % 60); }
  int microsecond() const { return static_cast<int>(timeOfDay() % kMicrosPerSecond); }

  // Microseconds since 0001-01-01 00:00:00.
  std::int64_t microseconds() const { return m_micros; }

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  static constexpr std::int64_t kMicrosPerSecond = 1'000'000;
  static constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
  static constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
  static constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;
  explicit constexpr DateTime(std::int64_t micros) : m_micros(micros) {}
  std::int64_t timeOfDay() const { return m_micros % kMicrosPerDay; }

  std::int64_t m_micros = 0;
};

}  // namespace platform
