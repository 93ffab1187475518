/*
 * Converts a boxed value to another kind by way of a few common forms. ValueConvert::to first
 * settles null, same-kind and unsupported pairs, then branches on the source kind: bools, chars
 * and integers become a Wide through integerOf, text is parsed by textTo, and floating point goes
 * through floatingTo. Integer targets are range-checked in one place, integerTo, so parsing and
 * rounding only have to produce a Wide. Failures leave as exceptions through three helpers, one
 * per reason. The inner functions rely on ValueConvert::to having rejected unsupported pairs.
 */
#include "platform/reflection/ValueConvert.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/reflection/MemberInfo.h"
#include "platform/text/Utf16.h"

namespace platform {
namespace {

using Reason = ValueConversionError::Reason;

// The three throwing helpers are noreturn, so a switch case or a value-returning function can end
// with one and need no break or return after it.
[[noreturn]] void notSupported(const Value& value, ValueKind to) {
  throw ValueConversionError(Reason::NotSupported,
                             "a " + value.typeName() + " value cannot be converted to " + std::string(kindName(to)));
}
[[noreturn]] void overflow(ValueKind to) {
  throw ValueConversionError(Reason::Overflow, "the value is outside the range of " + std::string(kindName(to)));
}
[[noreturn]] void badFormat(std::string_view text, ValueKind to) {
  constexpr std::size_t kShown = 64;
  // Only the first 64 bytes are quoted, which keeps the message short however long the input is.
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  throw ValueConversionError(Reason::Format,
                             "the text \"" + shown + "\" does not read as " + std::string(kindName(to)));
}

// The result is a view into the caller's text, so it is valid only as long as that text. Input
// made of blanks alone gives an empty view, which the parsers then reject.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\v\f");
  return text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, so the outcome does not depend on the process locale.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An integer of any width and sign: its sign and magnitude.
struct Wide {
  // Kept apart from the magnitude because no built-in 64-bit type holds both -2^63 and 2^64 - 1.
  bool negative = false;
  std::uint64_t magnitude = 0;
};

template <class S>
Wide wideOf(S v) {
  if constexpr (std::is_signed_v<S>) {
    // Adding 1 before negating avoids signed overflow at the lowest value: for -128 this is
    // -(-127) + 1 = 128, and the same steps turn the lowest int64 into 2^63.
    if (v < 0) return {true, static_cast<std::uint64_t>(-(static_cast<std::int64_t>(v) + 1)) + 1};
  }
  return {false, static_cast<std::uint64_t>(v)};
}

// The integer of a bool, char or integer value; none for other kinds.
std::optional<Wide> integerOf(const Value& value) {
  // Each case must ask get for exactly the type that belongs to the kind, because the returned
  // pointer is dereferenced unchecked.
  switch (value.kind()) {
    case ValueKind::Bool:
      return Wide{false, *value.get<bool>() ? 1u : 0u};
    case ValueKind::Char:
      return wideOf(*value.get<char16_t>());
    case ValueKind::Int8:
      return wideOf(*value.get<std::int8_t>());
    case ValueKind::UInt8:
      return wideOf(*value.get<std::uint8_t>());
    case ValueKind::Int16:
      return wideOf(*value.get<std::int16_t>());
    case ValueKind::UInt16:
      return wideOf(*value.get<std::uint16_t>());
    case ValueKind::Int32:
      return wideOf(*value.get<std::int32_t>());
    case ValueKind::UInt32:
      return wideOf(*value.get<std::uint32_t>());
    case ValueKind::Int64:
      return wideOf(*value.get<std::int64_t>());
    case ValueKind::UInt64:
      return wideOf(*value.get<std::uint64_t>());
    default:
      return std::nullopt;
  }
}

template <class S>
Value fitInteger(Wide w, ValueKind to) {
  // parseInteger can return a minus sign with magnitude zero. Dropping the sign here leaves the
  // negative branch with magnitudes of 1 and up.
  if (w.negative && w.magnitude == 0) w.negative = false;  // "-0"
  if (w.negative) {
    if constexpr (std::is_signed_v<S>) {
      // The magnitude of the most negative value is max + 1.
      const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<S>::max()) + 1;
      if (w.magnitude > limit) overflow(to);
      // Taking 1 off before the cast keeps the number within int64: magnitude 2^63 becomes 2^63 -
      // 1, is negated, and the last - 1 reaches -2^63.
      return Value(static_cast<S>(-static_cast<std::int64_t>(w.magnitude - 1) - 1));
    } else {
      if (w.magnitude != 0) overflow(to);
      return Value(S{0});
    }
  }
  // For example, 300 exceeds the UInt8 maximum of 255 and throws, while 255 passes.
  if (w.magnitude > static_cast<std::uint64_t>(std::numeric_limits<S>::max())) overflow(to);
  return Value(static_cast<S>(w.magnitude));
}

Value integerTo(Wide w, ValueKind to) {
  switch (to) {
    case ValueKind::Char: {
      if (w.negative && w.magnitude != 0) overflow(to);
      // A char is one UTF-16 unit, so codes from 0 to 65535 fit: 65 gives 'A', and 65536
      // overflows.
      if (w.magnitude > 0xFFFF) overflow(to);
      return Value(static_cast<char16_t>(w.magnitude));
    }
    case ValueKind::Int8:
      return fitInteger<std::int8_t>(w, to);
    case ValueKind::UInt8:
      return fitInteger<std::uint8_t>(w, to);
    case ValueKind::Int16:
      return fitInteger<std::int16_t>(w, to);
    case ValueKind::UInt16:
      return fitInteger<std::uint16_t>(w, to);
    case ValueKind::Int32:
      return fitInteger<std::int32_t>(w, to);
    case ValueKind::UInt32:
      return fitInteger<std::uint32_t>(w, to);
    case ValueKind::Int64:
      return fitInteger<std::int64_t>(w, to);
    case ValueKind::UInt64:
      return fitInteger<std::uint64_t>(w, to);
    case ValueKind::Float32: {
      // Needs no range check, since magnitudes below 2^64 lie well inside the range of float.
      // Precision can still be lost: 16777217 becomes 16777216.
      const float f = static_cast<float>(w.magnitude);
      return Value(w.negative ? -f : f);
    }
    case ValueKind::Float64: {
      const double d = static_cast<double>(w.magnitude);
      return Value(w.negative ? -d : d);
    }
    case ValueKind::Bool:
      return Value(w.magnitude != 0);
    case ValueKind::Text: {
      char digits[20];  // 2^64 has 20 digits
      const char* written = std::to_chars(digits, digits + sizeof digits, w.magnitude).ptr;
      std::string text = w.negative ? "-" : "";
      text.append(digits, static_cast<std::size_t>(written - digits));
      return Value(std::move(text));
    }
    default:
      return Value();  // not reached: callers pass the kinds above
  }
}

// A floating-point number rounded to the nearest integer (halves to even), range-checked.
Wide roundToInteger(double d, ValueKind to) {
  if (std::isnan(d)) overflow(to);
  // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
  const double r = std::nearbyint(d);
  constexpr double kTwo64 = 18446744073709551616.0;
  constexpr double kTwo63 = 9223372036854775808.0;
  // These bounds, which also catch both infinities, only guarantee that the casts below are
  // defined. The target's own range is checked later: 300.2 for UInt8 passes here as 300 and
  // overflows in fitInteger.
  if (r >= kTwo64 || r < -kTwo63) overflow(to);
  if (r < 0) return {true, static_cast<std::uint64_t>(-r)};
  return {false, static_cast<std::uint64_t>(r)};
}

std::string floatingText(double d, bool single) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // A value that began as a float is printed as one. Printed as a double, 0.1f would show the
  // digits of its widened value, 0.10000000149011612, instead of 0.1.
  const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d))
                             : std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, result.ptr);
}

Value floatingTo(double d, bool single, ValueKind to) {
  switch (to) {
    case ValueKind::Bool:
      // NaN compares unequal to zero, so it converts to true.
      return Value(d != 0);
    case ValueKind::Float32: {
      // Only finite numbers can overflow here; infinities and NaN carry over to float as they are.
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) overflow(to);
      return Value(static_cast<float>(d));
    }
    case ValueKind::Float64:
      return Value(d);
    case ValueKind::Text:
      return Value(floatingText(d, single));
    default:
      return integerTo(roundToInteger(d, to), to);
  }
}

Wide parseInteger(std::string_view text, ValueKind to) {
  const std::string_view t = trim(text);
  std::size_t i = 0;
  bool negative = false;
  // At most one sign is taken. A second one, as in "+-5", is refused by from_chars, which accepts
  // no sign when reading an unsigned number.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) badFormat(text, to);
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(t.data() + i, t.data() + t.size(), magnitude);
  // This covers only magnitudes beyond 64 bits. "300" for UInt8 parses here and is refused by
  // integerTo.
  if (error == std::errc::result_out_of_range) overflow(to);
  // The number must use up the whole trimmed text, so "12a" is a format error and not 12.
  if (error != std::errc() || end != t.data() + t.size()) badFormat(text, to);
  return {negative, magnitude};
}

template <class F>
F parseFloating(std::string_view text, ValueKind to) {
  const std::string_view t = trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::string_view body = t.substr(i);
  if (body == "Infinity") return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
  // NaN is accepted only without a sign, whereas "Infinity" may follow either sign.
  if (body == "NaN" && i == 0) return std::numeric_limits<F>::quiet_NaN();
  // from_chars also reads "inf" and "nan" spellings: only digits and '.' may start a number here.
  if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.')) badFormat(text, to);
  F value{};
  // Parsing straight into F rounds once, to the target's own precision. The sign is applied
  // afterwards, so "-0" yields negative zero.
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (error == std::errc::result_out_of_range) overflow(to);
  if (error != std::errc() || end != body.data() + body.size()) badFormat(text, to);
  return negative ? -value : value;
}

Value textTo(const std::string& text, ValueKind to) {
  switch (to) {
    case ValueKind::Text:
      return Value(text);
    case ValueKind::Bool: {
      const std::string_view t = trim(text);
      if (equalsIgnoringCase(t, "true")) return Value(true);
      if (equalsIgnoringCase(t, "false")) return Value(false);
      badFormat(text, to);
    }
    case ValueKind::Char: {
      // The text is not trimmed, so a single space is a valid char and " a" is an error. A
      // character outside the Basic Multilingual Plane takes two UTF-16 units and is refused as
      // well.
      const std::u16string units = utf16::fromUtf8(text);
      if (units.size() != 1) badFormat(text, to);
      return Value(units[0]);
    }
    case ValueKind::Float32:
      return Value(parseFloating<float>(text, to));
    case ValueKind::Float64:
      return Value(parseFloating<double>(text, to));
    case ValueKind::Date: {
      if (auto date = DateTime::parse(text)) return Value(*date);
      badFormat(text, to);
    }
    default:
      return integerTo(parseInteger(text, to), to);
  }
}

}  // namespace

Value ValueConvert::to(const Value& value, ValueKind kind) {
  const ValueKind from = value.kind();
  // Comes before the kind checks, so null gives null for every requested kind, Object included.
  if (from == ValueKind::Null) return Value();
  // Lets an object through when Object is requested; the next line refuses that target for other
  // sources.
  if (from == kind) return value;
  if (kind == ValueKind::Null || kind == ValueKind::Object) notSupported(value, kind);

  switch (from) {
    case ValueKind::Text:
      return textTo(*value.get<std::string>(), kind);
    case ValueKind::Date:
      if (kind == ValueKind::Text) return Value(value.get<DateTime>()->toText());
      notSupported(value, kind);
    case ValueKind::Object:
      notSupported(value, kind);
    case ValueKind::Float32:
    case ValueKind::Float64:
      if (kind == ValueKind::Char || kind == ValueKind::Date) notSupported(value, kind);
      // The flag remembers that the number was a float, which floatingText needs once the value is
      // widened to double.
      if (from == ValueKind::Float32) return floatingTo(*value.get<float>(), true, kind);
      return floatingTo(*value.get<double>(), false, kind);
    case ValueKind::Bool:
      if (kind == ValueKind::Char || kind == ValueKind::Date) notSupported(value, kind);
      // Must precede integerTo, which would print a bool as "1" or "0".
      if (kind == ValueKind::Text) return Value(*value.get<bool>() ? "True" : "False");
      return integerTo(*integerOf(value), kind);
    case ValueKind::Char:
      if (kind == ValueKind::Text) return Value(utf16::toUtf8(std::u16string_view(value.get<char16_t>(), 1)));
      if (!isIntegerKind(kind)) notSupported(value, kind);
      return integerTo(*integerOf(value), kind);
    default:  // integers
      if (kind == ValueKind::Date) notSupported(value, kind);
      return integerTo(*integerOf(value), kind);
  }
}

Value ValueConvert::changeType(const Value& value, const ParameterType& type) {
  // The order matters: a parameter taking any value gets even null unchanged, and null passes for
  // a class parameter because it is answered before the class check.
  if (type.isAnyValue()) return value;
  if (value.isNull()) return Value();
  if (type.isClass()) notSupported(value, ValueKind::Object);
  return to(value, type.kind());
}

}  // namespace platform
