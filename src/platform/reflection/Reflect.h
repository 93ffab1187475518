// Reflect<T>: registers the public constructors and methods of a type, so that code which
// knows the type only by name can create it and call it (TypeRegistry::findQualified, then
// ConstructorInfo / MethodInfo::invoke).
//
//   auto info = TypeInfo::of<Hero>("Game.Hero", {"Game.Unit"});
//   info.inAssembly("Game.Logic");
//   Reflect<Hero>(info)
//       .constructor<>()
//       .constructor<std::string, int>()
//       .method("Rename", &Hero::Rename)          // member function: an instance method
//       .method("Create", &Hero::Create)          // static member or free function: a static method
//       .method("Heal", &Hero::Heal, MemberAccess::NonPublic);   // listed, never found by name
//   registry.add(std::move(info));
//
// Members are listed in the order registered here. Parameter and result types that box:
//   bool, char16_t, 8- to 64-bit integers, float, double    (by value or const reference)
//   std::string, std::string_view                           text, never null
//   std::optional<std::string>                              text or null
//   DateTime                                                a date
//   Value                                                   any value, null included
//   std::shared_ptr<U>                                      an owned object of U or derived, or null
//   U* / U&   (U derives Reflected)                         an object of U or derived (the pointer may be null)
// Results may also be U* or U& of engine objects (boxed as watched references), and void (null).
// Constructors and instance methods need T to derive from Reflected; static methods do not.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reflection/MemberInfo.h"
#include "platform/types/TypeInfo.h"

namespace platform {

namespace detail {

template <class>
inline constexpr bool kUnsupported = false;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

[[noreturn]] void reflectedArgumentMismatch();

template <class P>
const P& checkedArgument(const P* stored) {
  if (!stored) reflectedArgumentMismatch();
  return *stored;
}

// How a parameter of C++ type A is described and read from a (checked) value.
template <class A>
struct ArgTraits {
  using P = std::remove_cvref_t<A>;
  static constexpr bool kMutableReference =
      std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

  static ParameterType type() {
    if constexpr (BoxedPrimitive<P>) {
      static_assert(!kMutableReference, "a primitive parameter is taken by value or const reference");
      return ParameterType::of(PrimitiveKind<P>::kind);
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
      static_assert(!kMutableReference, "a text parameter is taken by value or const reference");
      return ParameterType::of(ValueKind::Text);
    } else if constexpr (std::is_same_v<P, std::optional<std::string>>) {
      static_assert(!kMutableReference, "a text parameter is taken by value or const reference");
      return ParameterType::of(ValueKind::Text, true);
    } else if constexpr (std::is_same_v<P, DateTime>) {
      static_assert(!kMutableReference, "a date parameter is taken by value or const reference");
      return ParameterType::of(ValueKind::Date);
    } else if constexpr (std::is_same_v<P, Value>) {
      static_assert(!kMutableReference, "a value parameter is taken by value or const reference");
      return ParameterType::anyValue();
    } else if constexpr (IsSharedPtr<P>::value) {
      using U = std::remove_cv_t<typename P::element_type>;
      static_assert(std::is_base_of_v<Reflected, U>, "objects passed by reflection derive from Reflected");
      return ParameterType::objectOf<U>(true, true);
    } else if constexpr (std::is_pointer_v<P>) {
      using U = std::remove_cv_t<std::remove_pointer_t<P>>;
      static_assert(std::is_base_of_v<Reflected, U>, "objects passed by reflection derive from Reflected");
      return ParameterType::objectOf<U>(true);
    } else if constexpr (std::is_lvalue_reference_v<A> && std::is_base_of_v<Reflected, P>) {
      return ParameterType::objectOf<P>(false);
    } else {
      static_assert(kUnsupported<A>, "this parameter type cannot be passed by reflection");
    }
  }

  static decltype(auto) get(const Value& v) {
    if constexpr (BoxedPrimitive<P>) {
      return static_cast<P>(checkedArgument(v.get<typename PrimitiveKind<P>::Stored>()));
    } else if constexpr (std::is_same_v<P, std::string>) {
      return checkedArgument(v.get<std::string>());
    } else if constexpr (std::is_same_v<P, std::string_view>) {
      return std::string_view(checkedArgument(v.get<std::string>()));
    } else if constexpr (std::is_same_v<P, std::optional<std::string>>) {
      const std::string* text = v.get<std::string>();
      return text ? std::optional<std::string>(*text) : std::optional<std::string>();
    } else if constexpr (std::is_same_v<P, DateTime>) {
      return checkedArgument(v.get<DateTime>());
    } else if constexpr (std::is_same_v<P, Value>) {
      return static_cast<const Value&>(v);
    } else if constexpr (IsSharedPtr<P>::value) {
      return P(std::dynamic_pointer_cast<typename P::element_type>(v.sharedObject()));
    } else if constexpr (std::is_pointer_v<P>) {
      return dynamic_cast<P>(v.object());
    } else {
      P* object = dynamic_cast<P*>(v.object());
      if (!object) reflectedArgumentMismatch();
      return static_cast<P&>(*object);
    }
  }
};

// How a result of C++ type R is described and boxed.
template <class R>
struct ResultTraits {
  using P = std::remove_cvref_t<R>;

  static ParameterType type() {
    if constexpr (std::is_void_v<R>) {
      return ParameterType::none();
    } else if constexpr (BoxedPrimitive<P>) {
      return ParameterType::of(PrimitiveKind<P>::kind);
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
      return ParameterType::of(ValueKind::Text);
    } else if constexpr (std::is_same_v<P, std::optional<std::string>>) {
      return ParameterType::of(ValueKind::Text, true);
    } else if constexpr (std::is_same_v<P, DateTime>) {
      return ParameterType::of(ValueKind::Date);
    } else if constexpr (std::is_same_v<P, Value>) {
      return ParameterType::anyValue();
    } else if constexpr (IsSharedPtr<P>::value) {
      return ParameterType::objectOf<std::remove_cv_t<typename P::element_type>>(true, true);
    } else if constexpr (std::is_pointer_v<P>) {
      using U = std::remove_cv_t<std::remove_pointer_t<P>>;
      static_assert(std::is_base_of_v<Object, U>, "only engine objects are returned by pointer (others by shared_ptr)");
      return ParameterType::objectOf<U>(true);
    } else if constexpr (std::is_lvalue_reference_v<R> && std::is_base_of_v<Object, P>) {
      return ParameterType::objectOf<P>(false);
    } else {
      static_assert(kUnsupported<R>, "this result type cannot be returned by reflection");
    }
  }

  template <class Call>
  static Value box(Call&& call) {
    if constexpr (std::is_void_v<R>) {
      call();
      return Value();
    } else if constexpr (BoxedPrimitive<P>) {
      return Value(static_cast<P>(call()));
    } else if constexpr (std::is_same_v<P, std::string_view>) {
      return Value(std::string(call()));
    } else if constexpr (std::is_pointer_v<P>) {
      return Value::borrowed(const_cast<std::remove_cv_t<std::remove_pointer_t<P>>*>(call()));
    } else if constexpr (std::is_lvalue_reference_v<R> && std::is_base_of_v<Object, P>) {
      return Value::borrowed(const_cast<P*>(&call()));
    } else {
      return Value(call());
    }
  }
};

template <class... A>
struct ArgList {};

template <class F>
struct FnTraits;
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  static constexpr bool kStatic = true;
  using Class = void;
  using Result = R;
  using Args = ArgList<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
  static constexpr bool kStatic = false;
  using Class = C;
  using Result = R;
  using Args = ArgList<A...>;
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

}  // namespace detail

template <class T>
class Reflect {
 public:
  explicit Reflect(TypeInfo& info) : m_info(info) {}

  // A constructor T(A...).
  template <class... A>
  Reflect& constructor(MemberAccess access = MemberAccess::Public) {
    static_assert(std::is_base_of_v<Reflected, T>, "types made by reflection derive from Reflected");
    static_assert(std::is_constructible_v<T, A...>, "T has no such constructor");
    ConstructorInfo::Call call = [](std::span<const Value> args) -> Value {
      return construct(args, std::index_sequence_for<A...>{}, detail::ArgList<A...>{});
    };
    m_info.addConstructor(ConstructorInfo({detail::ArgTraits<A>::type()...}, access, std::move(call)));
    return *this;
  }

  // A method: a member function of T (or of a base of T) is an instance method, a function
  // pointer (static member or free function) a static one.
  template <class F>
  Reflect& method(std::string name, F fn, MemberAccess access = MemberAccess::Public) {
    using Traits = detail::FnTraits<F>;
    return bind<typename Traits::Result>(std::move(name), fn, access, typename Traits::Args{});
  }

 private:
  template <std::size_t... I, class... A>
  static Value construct([[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>,
                         detail::ArgList<A...>) {
    return Value(std::make_shared<T>(detail::ArgTraits<A>::get(args[I])...));
  }

  template <class R, class F, class... A>
  Reflect& bind(std::string name, F fn, MemberAccess access, detail::ArgList<A...> list) {
    constexpr bool kStatic = detail::FnTraits<F>::kStatic;
    ParameterType::ClassCheck targetCheck = nullptr;
    if constexpr (!kStatic) {
      static_assert(std::is_base_of_v<Reflected, T>, "instance methods need T to derive from Reflected");
      static_assert(std::is_base_of_v<typename detail::FnTraits<F>::Class, T>, "the method belongs to another class");
      targetCheck = [](const Reflected* r) { return dynamic_cast<const T*>(r) != nullptr; };
    }
    MethodInfo::Call call = [fn, list](Reflected* target, std::span<const Value> args) -> Value {
      return callWith<R>(fn, target, args, std::index_sequence_for<A...>{}, list);
    };
    m_info.addMethod(MethodInfo(std::move(name), {detail::ArgTraits<A>::type()...}, detail::ResultTraits<R>::type(),
                                kStatic, access, targetCheck, std::move(call)));
    return *this;
  }

  template <class R, class F, std::size_t... I, class... A>
  static Value callWith(F fn, [[maybe_unused]] Reflected* target, [[maybe_unused]] std::span<const Value> args,
                        std::index_sequence<I...>, detail::ArgList<A...>) {
    if constexpr (detail::FnTraits<F>::kStatic) {
      return detail::ResultTraits<R>::box(
          [&]() -> decltype(auto) { return fn(detail::ArgTraits<A>::get(args[I])...); });
    } else {
      T* self = dynamic_cast<T*>(target);
      if (!self) detail::reflectedArgumentMismatch();
      return detail::ResultTraits<R>::box(
          [&]() -> decltype(auto) { return (self->*fn)(detail::ArgTraits<A>::get(args[I])...); });
    }
  }

  TypeInfo& m_info;
};

}  // namespace platform
