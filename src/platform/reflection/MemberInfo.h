// What the reflection facility knows about the members of a registered type.
//
//   ParameterType    the type of one parameter (or of a result): a primitive kind, text, date,
//                    any value, or an object of a class (a derived or implementing class passes)
//   ConstructorInfo  one constructor: its parameters and how to call it
//   MethodInfo       one method: name, parameters, result type, static or instance, and how to call it
//
// Members are registered with Reflect<T> (Reflect.h). Calls check the argument count, the
// target and every argument's type before anything runs; a value that does not fit is a
// TypeMismatchError, never a blind cast. Errors of the called code reach the caller unchanged.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflection/ReflectionError.h"
#include "platform/reflection/Value.h"

namespace platform {

enum class MemberAccess { Public, NonPublic };

class ParameterType {
 public:
  // Tests whether an object is of the class (or derives from it).
  using ClassCheck = bool (*)(const Reflected* object);

  // A primitive kind, Text or Date; `acceptsNull` for text that may be absent.
  static ParameterType of(ValueKind kind, bool acceptsNull = false);
  // Any value at all, null included.
  static ParameterType anyValue();
  // An object of class `cls` or of a class derived from it; `ownedOnly` refuses engine objects
  // (a parameter that takes shared ownership cannot share an engine object).
  static ParameterType objectOf(std::type_index cls, ClassCheck check, bool acceptsNull, bool ownedOnly);
  template <class U>
  static ParameterType objectOf(bool acceptsNull, bool ownedOnly = false) {
    return objectOf(
        typeid(U), [](const Reflected* r) { return dynamic_cast<const U*>(r) != nullptr; }, acceptsNull, ownedOnly);
  }
  // The result type of a method that returns nothing.
  static ParameterType none() { return ParameterType(ValueKind::Null); }

  ValueKind kind() const { return m_kind; }
  bool isAnyValue() const { return m_any; }
  bool isClass() const { return m_check != nullptr; }
  std::type_index classType() const { return m_class; }
  bool acceptsNull() const { return m_acceptsNull; }

  // "int32", "text", "object", "void", or the registered full name of the class.
  std::string name() const;
  // True when the value's run-time type is exactly this type (no conversion needed).
  bool isExactly(const Value& value) const {
    if (m_any) return false;
    if (isClass()) {
      const Reflected* object = value.object();
      return object && std::type_index(typeid(*object)) == m_class;
    }
    return m_kind != ValueKind::Null && value.kind() == m_kind;
  }
  // True when a call may pass the value as it is: its kind, a derived object, or null where allowed.
  bool accepts(const Value& value) const {
    if (m_any) return true;
    const ValueKind kind = value.kind();
    if (kind == ValueKind::Null) return m_acceptsNull;
    if (isClass()) return m_check(value.object()) && !(m_ownedOnly && value.isEngineObject());
    return kind == m_kind;
  }

  // Same type (for telling overloads apart).
  friend bool operator==(const ParameterType& a, const ParameterType& b) {
    return a.m_kind == b.m_kind && a.m_any == b.m_any && a.m_class == b.m_class;
  }

 private:
  explicit ParameterType(ValueKind kind) : m_kind(kind) {}
  ValueKind m_kind;
  bool m_any = false;
  bool m_acceptsNull = false;
  bool m_ownedOnly = false;
  std::type_index m_class = typeid(void);
  ClassCheck m_check = nullptr;
};

class ConstructorInfo {
 public:
  using Call = std::function<Value(std::span<const Value> args)>;

  ConstructorInfo(std::vector<ParameterType> parameters, MemberAccess access, Call call)
      : m_parameters(std::move(parameters)), m_access(access), m_call(std::move(call)) {}

  const std::string& declaringTypeName() const { return m_declaringType; }
  const std::vector<ParameterType>& parameters() const { return m_parameters; }
  bool isPublic() const { return m_access == MemberAccess::Public; }
  // "Game.Hero(text, int32)"
  std::string signature() const;

  // A new object made from `args`. Throws ParameterCountError or TypeMismatchError before
  // anything runs; the constructor's own errors pass through.
  Value invoke(std::span<const Value> args) const;

 private:
  friend class TypeInfo;
  std::string m_declaringType;
  std::vector<ParameterType> m_parameters;
  MemberAccess m_access;
  Call m_call;
};

class MethodInfo {
 public:
  // `target` is null for static methods and checked to be of the declaring class otherwise.
  using Call = std::function<Value(Reflected* target, std::span<const Value> args)>;

  MethodInfo(std::string name, std::vector<ParameterType> parameters, ParameterType returnType, bool isStatic,
             MemberAccess access, ParameterType::ClassCheck targetCheck, Call call)
      : m_name(std::move(name)),
        m_parameters(std::move(parameters)),
        m_return(returnType),
        m_static(isStatic),
        m_access(access),
        m_targetCheck(targetCheck),
        m_call(std::move(call)) {}

  const std::string& name() const { return m_name; }
  const std::string& declaringTypeName() const { return m_declaringType; }
  const std::vector<ParameterType>& parameters() const { return m_parameters; }
  const ParameterType& returnType() const { return m_return; }
  bool isStatic() const { return m_static; }
  bool isPublic() const { return m_access == MemberAccess::Public; }
  // "Game.Hero.Rename(text)"
  std::string signature() const;
  // Same name and the same parameter types (a derived type's method hides such a base one).
  bool sameSignature(const MethodInfo& other) const {
    return m_name == other.m_name && m_parameters == other.m_parameters;
  }

  // Calls the method; `target` is ignored for static methods. Throws ParameterCountError,
  // TargetError (an instance method without a target or on an object of another class) or
  // TypeMismatchError before anything runs; the method's own errors pass through. A method
  // that returns nothing gives null.
  Value invoke(const Value& target, std::span<const Value> args) const;

 private:
  friend class TypeInfo;
  std::string m_name;
  std::string m_declaringType;
  std::vector<ParameterType> m_parameters;
  ParameterType m_return;
  bool m_static;
  MemberAccess m_access;
  ParameterType::ClassCheck m_targetCheck;
  Call m_call;
};

}  // namespace platform
