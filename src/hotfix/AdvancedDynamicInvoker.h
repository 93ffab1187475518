// AdvancedDynamicInvoker: lets the downloaded code create objects and call methods of types
// it knows only by name at run time, through the platform's reflection over the type registry.
//
//   CreateInstance(assembly, type, args)           a new object (the first public constructor with that many
//   parameters) InvokeStaticMethod(assembly, type, name, args) a static method's result (null when it returns nothing)
//   InvokeStaticMethod(method, args)               the same through a method descriptor
//   InvokeMethod(instance, name, args)             a method of the instance's run-time type (inherited ones included)
//   InvokeMethod(instance, method, args)           the same through a method descriptor
//   GetMethod(assembly, type, name, args)          the method a call by name would take
//   GetMethod(type, name, args)                    the same on a type descriptor
//
// Overloads are told apart by argument count only: the first public method listed with the
// name (ordinal, case-sensitive) and that many parameters. Each argument is converted to its
// parameter's type where a conversion exists ("5" to an int32, an int32 to an int64); one that
// still does not fit raises TypeMismatchError when the call is made. Every failure is raised
// (platform/reflection/ReflectionError.h); the called code's own errors reach the caller
// unchanged. No state: any thread may call.
#pragma once

#include <boost/container/small_vector.hpp>
#include <span>
#include <string_view>

#include "platform/reflection/MemberInfo.h"
#include "platform/reflection/Value.h"
#include "platform/types/TypeInfo.h"

namespace Game {

class AdvancedDynamicInvoker {
 public:
  using Value = platform::Value;
  // An argument list; an empty one stands for a null list too (both find only parameterless members).
  using Values = std::span<const Value>;

  AdvancedDynamicInvoker() = default;

  // Throws TypeLoadError ("无法加载类型: " + qualified name), MissingMemberError ("找不到匹配的构造函数").
  static Value CreateInstance(std::string_view assemblyName, std::string_view fullTypeName,
                              Values constructorArgs = {});

  // Throws TypeLoadError, MissingMemberError ("找不到匹配的方法: " + name), TargetError for an instance method.
  static Value InvokeStaticMethod(std::string_view assemblyName, std::string_view fullTypeName,
                                  std::string_view methodName, Values parameters = {});
  // Throws ParameterCountError when the count differs from the method's, TargetError for an instance method.
  static Value InvokeStaticMethod(const platform::MethodInfo& method, Values parameters = {});

  // Throws ArgumentNullError("instance") before any look-up, MissingMemberError.
  static Value InvokeMethod(const Value& instance, std::string_view methodName, Values parameters = {});
  // Throws ArgumentNullError("instance"), ParameterCountError, TargetError (an object of another type).
  static Value InvokeMethod(const Value& instance, const platform::MethodInfo& method, Values parameters = {});

  // Throws TypeLoadError, MissingMemberError.
  static const platform::MethodInfo& GetMethod(std::string_view assemblyName, std::string_view fullTypeName,
                                               std::string_view methodName, Values parameters = {});
  // Throws MissingMemberError.
  static const platform::MethodInfo& GetMethod(const platform::TypeInfo& type, std::string_view methodName,
                                               Values parameters = {});

 private:
  static const platform::TypeInfo& ResolveType(std::string_view assemblyName, std::string_view fullTypeName);
  static const platform::ConstructorInfo* FindBestMatchConstructor(const platform::TypeInfo& type, Values args);
  static const platform::MethodInfo* FindBestMatchMethod(const platform::TypeInfo& type, std::string_view methodName,
                                                         Values args);
  // Room for converted arguments; a few are kept inline, so most calls allocate no list.
  using Arguments = boost::container::small_vector<Value, 6>;
  // The arguments as the parameters take them: `args` itself when none needs converting, else
  // a new list in `storage`.
  static Values ConvertParameters(const std::vector<platform::ParameterType>& parameterInfos, Values args,
                                  Arguments& storage);
};

}  // namespace Game
