/*
 * Converts between calendar parts, text and one number: the microseconds since 0001-01-01
 * 00:00:00. Text is read by a small cursor in parse(), which checks the form and leaves the ranges
 * to fromParts(), where the number is built. The date accessors go back from that number through
 * the day count, and toText() writes a form that parse() accepts. No time zone is kept or applied.
 */
#include "platform/reflection/DateTime.h"

#include <chrono>
#include <cstdio>

namespace platform {
namespace {

namespace chr = std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochOffsetDays = 719162;

// Needs a valid date, which fromParts() has checked by then. 0001-01-01 gives 0 and 1970-01-02
// gives 719163.
std::int64_t daysFromCivil(int year, int month, int day) {
  const chr::sys_days days{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                           chr::day{static_cast<unsigned>(day)}};
  return days.time_since_epoch().count() + kEpochOffsetDays;
}

chr::year_month_day civilFromDays(std::int64_t days) {
  return chr::year_month_day{chr::sys_days{chr::days{days - kEpochOffsetDays}}};
}

// A cursor over the text being parsed.
struct Reader {
  // A view, so the parsed text must outlive the reader. A failed read may leave `pos` advanced;
  // parse() gives up then and does not rewind.
  std::string_view text;
  std::size_t pos = 0;

  bool done() const { return pos == text.size(); }
  bool take(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Exactly `count` digits.
  bool digits(int count, int& out) {
    out = 0;
    for (int n = 0; n < count; ++n) {
      if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
      out = out * 10 + (text[pos++] - '0');
    }
    return true;
  }
  // One to six digits of a fraction of a second, as microseconds.
  bool fraction(int& micros) {
    micros = 0;
    int n = 0;
    for (; n < 6 && pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++n) {
      micros = micros * 10 + (text[pos++] - '0');
    }
    if (n == 0) return false;
    // Fills up to six places: "25" is read as 25 and becomes 250000. A seventh digit stays unread,
    // so parse() refuses the text at its done() check.
    for (; n < 6; ++n) micros *= 10;
    return true;
  }
};

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text becomes empty and then fails at the year.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                                            int microsecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const chr::year_month_day date{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                                 chr::day{static_cast<unsigned>(day)}};
  // Catches days the month lacks, such as 30 February, or 29 February outside a leap year.
  if (!date.ok()) return std::nullopt;
  // Second 60 is refused, so a leap second cannot be represented.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || microsecond < 0 ||
      microsecond >= kMicrosPerSecond) {
    return std::nullopt;
  }
  return DateTime(daysFromCivil(year, month, day) * kMicrosPerDay + hour * kMicrosPerHour + minute * kMicrosPerMinute +
                  second * kMicrosPerSecond + microsecond);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  Reader r{trim(text)};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
  if (!r.digits(4, year)) return std::nullopt;
  // The second separator must equal the first: "2024-01/02" is refused.
  const char sep = r.take('-') ? '-' : (r.take('/') ? '/' : '\0');
  if (sep == '\0' || !r.digits(2, month) || !r.take(sep) || !r.digits(2, day)) return std::nullopt;
  // The time is optional, and so are its seconds; what is left out stays 0. Once a ' ' or 'T' is
  // taken, hour and minute must follow.
  if (r.take(' ') || r.take('T')) {
    if (!r.digits(2, hour) || !r.take(':') || !r.digits(2, minute)) return std::nullopt;
    if (r.take(':')) {
      if (!r.digits(2, second)) return std::nullopt;
      if (r.take('.') && !r.fraction(micros)) return std::nullopt;
    }
  }
  // Accepted and ignored: the same text with and without 'Z' gives the same value.
  r.take('Z');
  if (!r.done()) return std::nullopt;
  return fromParts(year, month, day, hour, minute, second, micros);
}

std::string DateTime::toText() const {
  char buffer[40];
  // Whole seconds are written without a fraction; otherwise all six digits appear, so 250000 reads
  // ".250000".
  const int micros = microsecond();
  if (micros == 0) {
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year(), month(), day(), hour(), minute(),
                  second());
  } else {
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%06d", year(), month(), day(), hour(), minute(),
                  second(), micros);
  }
  return buffer;
}

// The division drops the time of day and leaves whole days.
int DateTime::year() const { return static_cast<int>(civilFromDays(m_micros / kMicrosPerDay).year()); }
int DateTime::month() const {
  return static_cast<int>(static_cast<unsigned>(civilFromDays(m_micros / kMicrosPerDay).month()));
}
int DateTime::day() const {
  return static_cast<int>(static_cast<unsigned>(civilFromDays(m_micros / kMicrosPerDay).day()));
}

}  // namespace platform
