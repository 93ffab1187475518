// How one C++ type reads from and writes to a Boost.JSON value. Specialise JsonCodec<T> for a
// type of your own; described records (BOOST_DESCRIBE_STRUCT / _CLASS) work out of the box.
//
//   read(value, out, ctx)   fills `out`; a missing or wrong-kind value keeps what `out` holds
//                           (Lenient) or throws JsonError (Strict, wrong kind only)
//   write(in) -> value      keys of records in declaration order; floats as plain numbers
//
// Supported: bool, integers, float, double, enums (as integers), std::string,
// std::optional<T> (null = absent), std::vector<T>, std::map<std::string, T>,
// boost::json::value/object, described records (base members first), Ref<T> (core/RefCodec.h).
#pragma once

#include <boost/describe.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/JsonContext.h"
#include "platform/json/JsonError.h"

namespace platform {

// Declared but never defined, so using a type that matches no specialisation below fails to
// compile. The Enable slot is there for the specialisations that pick a whole family of types
// through enable_if.
template <class T, class Enable = void>
struct JsonCodec;

namespace detail {
// Throws the JsonError of a strict read that met the wrong kind of value.
[[noreturn]] void throwJsonKind(std::string_view expected, const boost::json::value& got);
// A float as the double whose shortest text is the float's shortest text (0.1f -> 0.1).
boost::json::value floatToJson(float value);
boost::json::value doubleToJson(double value);
// Reads any JSON number as a double; false when `v` is not a number.
bool jsonNumber(const boost::json::value& v, double& out);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <>
struct JsonCodec<bool> {
  // Only true and false count as booleans. The number 1 leaves `out` as it was in a lenient read
  // and throws in a strict one.
  static void read(const boost::json::value& v, bool& out, const JsonReadContext& ctx) {
    if (v.is_bool()) {
      out = v.get_bool();
    } else if (ctx.strict()) {
      detail::throwJsonKind("a boolean", v);
    }
  }
  static boost::json::value write(bool in) { return in; }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  // The parser stores a number as int64 when it fits, as uint64 when it is larger, and otherwise
  // as a double, so all three kinds are handled. An integer outside T's range falls through to the
  // last line: 300 into a uint8_t throws when strict and changes nothing when lenient.
  static void read(const boost::json::value& v, T& out, const JsonReadContext& ctx) {
    if (v.is_int64()) {
      const std::int64_t n = v.get_int64();
      if (inRange(n)) {
        out = static_cast<T>(n);
        return;
      }
    } else if (v.is_uint64()) {
      const std::uint64_t n = v.get_uint64();
      // Both sides are unsigned here, so no negative value can slip in through the cast, and a
      // signed T is bounded by its positive maximum.
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        out = static_cast<T>(n);
        return;
      }
    } else if (v.is_double() && !ctx.strict()) {
      const double d = v.get_double();
      // The checks come before the cast because converting a non-finite or out-of-range double to
      // an integer is undefined behaviour.
      if (std::isfinite(d) && std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())) {
        out = static_cast<T>(d);
      }
      return;
    }
    if (ctx.strict()) detail::throwJsonKind("an integer in range", v);
  }
  // Widens to the 64-bit kind of the same signedness, so each value of T is written exactly.
  static boost::json::value write(T in) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<std::int64_t>(in);
    } else {
      return static_cast<std::uint64_t>(in);
    }
  }

 private:
  static bool inRange(std::int64_t n) {
    if constexpr (std::is_signed_v<T>) {
      return n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
             n <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
    } else {
      // The sign is tested first; cast to unsigned, -1 would become the largest uint64 value.
      return n >= 0 && static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  // Integers are accepted as well as doubles, in strict reads too, since jsonNumber takes any JSON
  // number.
  static void read(const boost::json::value& v, T& out, const JsonReadContext& ctx) {
    double d = 0;
    if (detail::jsonNumber(v, d)) {
      out = static_cast<T>(d);
    } else if (ctx.strict()) {
      detail::throwJsonKind("a number", v);
    }
  }
  static boost::json::value write(T in) {
    if constexpr (std::is_same_v<T, float>) {
      return detail::floatToJson(in);
    } else {
      return detail::doubleToJson(static_cast<double>(in));
    }
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void read(const boost::json::value& v, T& out, const JsonReadContext& ctx) {
    // Starts from the current value, so when the integer codec ignores a bad value, the same
    // enumerator is written back. The number is checked against the range of the underlying type
    // only, not against the declared enumerators.
    U n = static_cast<U>(out);
    JsonCodec<U>::read(v, n, ctx);
    out = static_cast<T>(n);
  }
  static boost::json::value write(T in) { return JsonCodec<U>::write(static_cast<U>(in)); }
};

template <>
struct JsonCodec<std::string> {
  static void read(const boost::json::value& v, std::string& out, const JsonReadContext& ctx) {
    if (v.is_string()) {
      // Copies by length, so a zero character inside the JSON string does not cut it short.
      out.assign(v.get_string().data(), v.get_string().size());
    } else if (v.is_null()) {
      // Null is not a wrong kind for a string: a strict read takes it as empty text, a lenient
      // read keeps the old text.
      if (ctx.strict()) out.clear();
    } else if (ctx.strict()) {
      detail::throwJsonKind("a string", v);
    }
  }
  static boost::json::value write(const std::string& in) { return boost::json::value(boost::json::string_view(in)); }
};

template <class T>
struct JsonCodec<std::optional<T>> {
  static void read(const boost::json::value& v, std::optional<T>& out, const JsonReadContext& ctx) {
    // Null empties the optional in both modes. A missing key is different: the record codec then
    // never calls this, and the old value stays.
    if (v.is_null()) {
      out.reset();
      return;
    }
    // Works on a copy of the held value, or on a default one if empty. An object that mentions
    // only some keys therefore updates just those, and a strict read that throws leaves `out`
    // untouched.
    T value = out.value_or(T{});
    JsonCodec<T>::read(v, value, ctx);
    out = std::move(value);
  }
  static boost::json::value write(const std::optional<T>& in) {
    return in ? JsonCodec<T>::write(*in) : boost::json::value(nullptr);
  }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static void read(const boost::json::value& v, std::vector<T>& out, const JsonReadContext& ctx) {
    if (const auto* array = v.if_array()) {
      // Elements start from T's default, not from the old element at that index, and the old list
      // is replaced, not merged. Reading [1, "x", 3] leniently into a vector of int gives 1, 0, 3.
      std::vector<T> items(array->size());
      for (std::size_t i = 0; i < array->size(); ++i) JsonCodec<T>::read((*array)[i], items[i], ctx);
      // Swapped in only after the last element was read, so a throw keeps the old list whole.
      out = std::move(items);
    } else if (v.is_null()) {
      if (ctx.strict()) out.clear();
    } else if (ctx.strict()) {
      detail::throwJsonKind("an array", v);
    }
  }
  static boost::json::value write(const std::vector<T>& in) {
    boost::json::array array;
    array.reserve(in.size());
    for (const auto& item : in) array.push_back(JsonCodec<T>::write(item));
    return array;
  }
};

template <class T>
struct JsonCodec<std::map<std::string, T>> {
  static void read(const boost::json::value& v, std::map<std::string, T>& out, const JsonReadContext& ctx) {
    if (const auto* object = v.if_object()) {
      std::map<std::string, T> items;
      // Each entry starts from a default T that operator[] creates. Keys that are in the old map
      // but not in the JSON are gone afterwards.
      for (const auto& entry : *object) JsonCodec<T>::read(entry.value(), items[std::string(entry.key())], ctx);
      out = std::move(items);
    } else if (ctx.strict() && !v.is_null()) {
      // Null passes without an error here and leaves the map unchanged in both modes, unlike
      // strings and vectors, which a strict read clears.
      detail::throwJsonKind("an object", v);
    }
  }
  static boost::json::value write(const std::map<std::string, T>& in) {
    boost::json::object object;
    // Keys come out in the map's sorted order, not in the order they were inserted.
    for (const auto& [key, item] : in) object.emplace(key, JsonCodec<T>::write(item));
    return object;
  }
};

template <>
struct JsonCodec<boost::json::value> {
  // Takes any kind, null included, so there is nothing a strict read could reject.
  static void read(const boost::json::value& v, boost::json::value& out, const JsonReadContext&) { out = v; }
  static boost::json::value write(const boost::json::value& in) { return in; }
};

template <>
struct JsonCodec<boost::json::object> {
  static void read(const boost::json::value& v, boost::json::object& out, const JsonReadContext& ctx) {
    if (const auto* object = v.if_object()) {
      out = *object;
    } else if (ctx.strict() && !v.is_null()) {
      detail::throwJsonKind("an object", v);
    }
  }
  static boost::json::value write(const boost::json::object& in) { return in; }
};

// Described records: keys are member names in declaration order (base members first).
template <class T>
struct JsonCodec<T, std::enable_if_t<boost::describe::has_describe_members<T>::value && !std::is_union_v<T>>> {
  using Members = boost::describe::describe_members<T, boost::describe::mod_any_access | boost::describe::mod_inherited>;

  // Reads members in place, in declaration order. If a strict read throws midway, the members
  // before the failing one already hold their new values, so a caller that needs all or nothing
  // should read into a fresh object.
  static void read(const boost::json::value& v, T& out, const JsonReadContext& ctx) {
    const auto* object = v.if_object();
    if (!object) {
      if (ctx.strict() && !v.is_null()) detail::throwJsonKind("an object", v);
      return;
    }
    // Walks the members of T rather than the keys of the object; that is why unknown keys go
    // unnoticed and absent ones leave their member alone.
    boost::mp11::mp_for_each<Members>([&](auto member) {
      if (const auto* field = object->if_contains(member.name)) {
        using M = std::remove_cvref_t<decltype(out.*member.pointer)>;
        try {
          JsonCodec<M>::read(*field, out.*member.pointer, ctx);
        } catch (const JsonError& error) {
          // Each nested record puts its own key in front as the error travels outwards, so a bad
          // `x` inside `pos` reports "pos": "x": followed by the reason. Vector and map codecs add
          // no index or key of their own.
          throw JsonError(std::string("\"") + member.name + "\": " + error.what());
        }
      }
    });
  }

  static boost::json::value write(const T& in) {
    boost::json::object object;
    boost::mp11::mp_for_each<Members>([&](auto member) {
      using M = std::remove_cvref_t<decltype(in.*member.pointer)>;
      // The object keeps insertion order, which is what makes the written keys follow the
      // declaration. Renaming a member therefore renames its key, and text saved under the old
      // name no longer fills it.
      object.emplace(member.name, JsonCodec<M>::write(in.*member.pointer));
    });
    return object;
  }
};

}  // namespace platform
