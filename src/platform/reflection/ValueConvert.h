// ValueConvert: the general conversion of boxed values between numbers, booleans, characters,
// text and dates, as reflected calls apply it to their arguments.
//
//   from \ to   bool      char         integers        float32/64    text        date
//   bool        same      -            1 / 0           1 / 0         True/False  -
//   char        -         same         its code        -             itself      -
//   integers    != 0      code range   range-checked   nearest       decimal     -
//   floats      != 0      -            rounded, range  nearest       shortest    -
//   text        parsed    one unit     parsed          parsed        same        parsed
//   date        -         -            -               -             toText      same
//
// "-" is no conversion (ValueConversionError NotSupported). Numbers out of the target's range
// (and NaN to an integer) are Overflow; text that does not read is Format. Floating point to an
// integer rounds to nearest, halves to even. Text is read in the invariant culture the desktop
// runs in: blanks around it are skipped; integers are an optional sign and decimal digits;
// floating point uses "." and an optional exponent, plus "Infinity", "-Infinity" and "NaN";
// booleans are "True" or "False" in any case; dates as DateTime::parse reads them. Numbers
// print the same way (floating point as the shortest text that reads back the same).
// Null converts to null; objects convert to nothing but themselves.
#pragma once

#include "platform/reflection/ReflectionError.h"
#include "platform/reflection/Value.h"

namespace platform {

class ParameterType;

class ValueConvert {
 public:
  // `value` as a value of `kind` (a primitive kind, Text or Date; Null and Object only take
  // values of their own kind). Throws ValueConversionError.
  static Value to(const Value& value, ValueKind kind);
  // `value` as the parameter type takes it: primitive kinds, text and dates as above; a
  // parameter that takes any value takes it unchanged; a class parameter has no conversion
  // (NotSupported), whatever the value.
  static Value changeType(const Value& value, const ParameterType& type);

  // Typed shorthand: ValueConvert::to<std::int64_t>(v), to<std::string>(v), to<DateTime>(v).
  // Null (and a failed conversion) throws ValueConversionError.
  template <class T>
  static T to(const Value& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      return stored<std::string>(to(value, ValueKind::Text));
    } else if constexpr (std::is_same_v<T, DateTime>) {
      return stored<DateTime>(to(value, ValueKind::Date));
    } else {
      using Stored = typename detail::PrimitiveKind<T>::Stored;
      return static_cast<T>(stored<Stored>(to(value, detail::PrimitiveKind<T>::kind)));
    }
  }

 private:
  template <class S>
  static S stored(const Value& converted) {
    if (const S* got = converted.get<S>()) return *got;
    throw ValueConversionError(ValueConversionError::Reason::NotSupported, "null has no value to convert");
  }
};

}  // namespace platform
