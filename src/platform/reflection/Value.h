// Value: one boxed value as reflected calls pass and return it.
//
//   null                                   Value() / Value(nullptr)
//   bool, char (UTF-16 unit, char16_t),    Value(true), Value(u'x'), Value(5), Value(std::int64_t{5}),
//   8- to 64-bit integers, float, double   Value(2.5f), ...   (plain `char` is refused: text or number?)
//   text (UTF-8)                           Value("abc"), Value(std::string), Value(std::optional<std::string>)
//   date                                   Value(DateTime)
//   object, owned                          Value(std::shared_ptr<T>)  (T derives Reflected)
//   engine object, watched                 Value::borrowed(object): reads null once the engine destroys it
//
// The C++ type a primitive is stored as decides its kind (int is Int32, long Int64, ...).
// Values are cheap to copy except text, which is copied; objects are shared, not copied.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Object.h"
#include "platform/reflection/DateTime.h"
#include "platform/types/Reflected.h"

namespace platform {

enum class ValueKind : std::uint8_t {
  Null,
  Bool,
  Char,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float32,
  Float64,
  Text,
  Date,
  Object,
};

// "null", "bool", "char", "int8" ... "float64", "text", "date", "object".
std::string_view kindName(ValueKind kind);
// True for the kinds that hold numbers (integers and floating point).
bool isNumberKind(ValueKind kind);
bool isIntegerKind(ValueKind kind);

namespace detail {
template <class T>
struct PrimitiveKind;
#define VEXIL_PRIMITIVE_KIND(Cpp, Stored_, Kind_)       \
  template <>                                           \
  struct PrimitiveKind<Cpp> {                           \
    using Stored = Stored_;                             \
    static constexpr ValueKind kind = ValueKind::Kind_; \
  }
VEXIL_PRIMITIVE_KIND(bool, bool, Bool);
VEXIL_PRIMITIVE_KIND(char16_t, char16_t, Char);
VEXIL_PRIMITIVE_KIND(signed char, std::int8_t, Int8);
VEXIL_PRIMITIVE_KIND(unsigned char, std::uint8_t, UInt8);
VEXIL_PRIMITIVE_KIND(short, std::int16_t, Int16);
VEXIL_PRIMITIVE_KIND(unsigned short, std::uint16_t, UInt16);
VEXIL_PRIMITIVE_KIND(int, std::int32_t, Int32);
VEXIL_PRIMITIVE_KIND(unsigned int, std::uint32_t, UInt32);
VEXIL_PRIMITIVE_KIND(long, std::int64_t, Int64);
VEXIL_PRIMITIVE_KIND(long long, std::int64_t, Int64);
VEXIL_PRIMITIVE_KIND(unsigned long, std::uint64_t, UInt64);
VEXIL_PRIMITIVE_KIND(unsigned long long, std::uint64_t, UInt64);
VEXIL_PRIMITIVE_KIND(float, float, Float32);
VEXIL_PRIMITIVE_KIND(double, double, Float64);
#undef VEXIL_PRIMITIVE_KIND
}  // namespace detail

// The C++ types that box as a primitive kind.
template <class T>
concept BoxedPrimitive = requires {
  detail::PrimitiveKind<T>::kind;
};

class Value {
 public:
  Value() noexcept = default;
  Value(std::nullptr_t) noexcept {}
  template <BoxedPrimitive T>
  Value(T value) : m_data(std::in_place_type<typename detail::PrimitiveKind<T>::Stored>, value) {}
  Value(const char* text);  // a null pointer is the null value
  Value(std::string text) : m_data(std::move(text)) {}
  Value(std::string_view text) : m_data(std::string(text)) {}
  Value(std::optional<std::string> text);  // none is the null value
  Value(DateTime date) : m_data(date) {}
  // An object the value shares ownership of; a null pointer is the null value.
  template <class T>
  requires std::derived_from<T, Reflected> Value(std::shared_ptr<T> object) {
    if (object) m_data = std::shared_ptr<Reflected>(std::move(object));
  }
  // An engine object, not owned: the value reads null once the engine destroys it.
  static Value borrowed(Object* object);

  ValueKind kind() const {
    // The alternatives follow ValueKind up to Date; both object forms are Object (or Null
    // once an engine object is destroyed).
    const std::size_t index = m_data.index();
    if (index <= static_cast<std::size_t>(ValueKind::Date)) return static_cast<ValueKind>(index);
    return object() ? ValueKind::Object : ValueKind::Null;
  }
  bool isNull() const { return kind() == ValueKind::Null; }

  // The stored primitive, text or date when the value is exactly of that kind, else null:
  // get<std::int32_t>(), get<std::string>(), get<DateTime>().
  template <class T>
  const T* get() const {
    return std::get_if<T>(&m_data);
  }
  // The object (owned or engine), or null when the value holds none (or a destroyed one).
  Reflected* object() const {
    if (const auto* owned = std::get_if<std::shared_ptr<Reflected>>(&m_data)) return owned->get();
    if (const auto* watched = std::get_if<Ref<Object>>(&m_data)) return watched->get();
    return nullptr;
  }
  template <class T>
  T* objectAs() const {
    return dynamic_cast<T*>(object());
  }
  // The shared owner of an owned object; null for engine objects and every other kind.
  std::shared_ptr<Reflected> sharedObject() const;
  bool isEngineObject() const { return std::holds_alternative<Ref<Object>>(m_data); }

  // The name of the value's run-time type: the kind's name, or for an object its registered
  // full type name ("object" when its class is not registered).
  std::string typeName() const;

  // Same kind and equal contents; objects compare by identity.
  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, char16_t, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
               std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string, DateTime,
               std::shared_ptr<Reflected>, Ref<Object>>
      m_data;
};

}  // namespace platform
