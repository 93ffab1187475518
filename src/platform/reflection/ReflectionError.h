// The errors the reflection facility raises. All derive from ReflectionError; errors raised
// by the code a reflected call runs are never wrapped and reach the caller as they are.
//
//   TypeLoadError         no type under the qualified name asked for
//   MissingMemberError    no constructor or method that matches
//   ArgumentNullError     a required argument was null (names the parameter)
//   ParameterCountError   a call given more or fewer arguments than the member has parameters
//   TypeMismatchError     an argument whose type the parameter does not take
//   TargetError           an instance member called without a target, or on an object of another type
//   ValueConversionError  a value conversion that does not exist, or text that does not read,
//                         or a number out of the target's range
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class ReflectionError : public std::runtime_error {
 public:
  explicit ReflectionError(const std::string& message) : std::runtime_error(message) {}
};

class TypeLoadError : public ReflectionError {
 public:
  using ReflectionError::ReflectionError;
};

class MissingMemberError : public ReflectionError {
 public:
  using ReflectionError::ReflectionError;
};

class ArgumentNullError : public ReflectionError {
 public:
  explicit ArgumentNullError(std::string parameter)
      : ReflectionError("the argument '" + parameter + "' must not be null"), m_parameter(std::move(parameter)) {}
  const std::string& parameterName() const { return m_parameter; }

 private:
  std::string m_parameter;
};

class ParameterCountError : public ReflectionError {
 public:
  using ReflectionError::ReflectionError;
};

class TypeMismatchError : public ReflectionError {
 public:
  using ReflectionError::ReflectionError;
};

class TargetError : public ReflectionError {
 public:
  using ReflectionError::ReflectionError;
};

class ValueConversionError : public ReflectionError {
 public:
  enum class Reason {
    NotSupported,  // no conversion between the two types
    Format,        // text that does not read as the target type
    Overflow,      // a number outside the target's range
  };
  ValueConversionError(Reason reason, const std::string& message) : ReflectionError(message), m_reason(reason) {}
  Reason reason() const { return m_reason; }

 private:
  Reason m_reason;
};

}  // namespace platform
