#include "hotfix/AdvancedDynamicInvoker.h"

#include <string>

#include "platform/reflection/ReflectionError.h"
#include "platform/reflection/ValueConvert.h"
#include "platform/types/TypeRegistry.h"

namespace Game {

using platform::MethodInfo;
using platform::TypeInfo;
using platform::TypeRegistry;
using platform::Value;

Value AdvancedDynamicInvoker::CreateInstance(std::string_view assemblyName, std::string_view fullTypeName,
                                             Values constructorArgs) {
  const TypeInfo& type = ResolveType(assemblyName, fullTypeName);
  const platform::ConstructorInfo* constructor = FindBestMatchConstructor(type, constructorArgs);
  if (!constructor) throw platform::MissingMemberError("找不到匹配的构造函数");
  Arguments storage;
  return constructor->invoke(ConvertParameters(constructor->parameters(), constructorArgs, storage));
}

Value AdvancedDynamicInvoker::InvokeStaticMethod(std::string_view assemblyName, std::string_view fullTypeName,
                                                 std::string_view methodName, Values parameters) {
  const MethodInfo& method = GetMethod(ResolveType(assemblyName, fullTypeName), methodName, parameters);
  return InvokeStaticMethod(method, parameters);
}

Value AdvancedDynamicInvoker::InvokeStaticMethod(const MethodInfo& method, Values parameters) {
  Arguments storage;
  return method.invoke(Value(), ConvertParameters(method.parameters(), parameters, storage));
}

Value AdvancedDynamicInvoker::InvokeMethod(const Value& instance, std::string_view methodName, Values parameters) {
  if (instance.isNull()) throw platform::ArgumentNullError("instance");
  // Only objects have reflected members; a boxed number, text or date has none.
  const platform::Reflected* object = instance.object();
  const TypeInfo* type = object ? TypeRegistry::shared().find(std::type_index(typeid(*object))) : nullptr;
  const MethodInfo* method = type ? FindBestMatchMethod(*type, methodName, parameters) : nullptr;
  if (!method) throw platform::MissingMemberError("找不到匹配的方法: " + std::string(methodName));
  Arguments storage;
  return method->invoke(instance, ConvertParameters(method->parameters(), parameters, storage));
}

Value AdvancedDynamicInvoker::InvokeMethod(const Value& instance, const MethodInfo& method, Values parameters) {
  if (instance.isNull()) throw platform::ArgumentNullError("instance");
  Arguments storage;
  return method.invoke(instance, ConvertParameters(method.parameters(), parameters, storage));
}

const MethodInfo& AdvancedDynamicInvoker::GetMethod(std::string_view assemblyName, std::string_view fullTypeName,
                                                    std::string_view methodName, Values parameters) {
  return GetMethod(ResolveType(assemblyName, fullTypeName), methodName, parameters);
}

const MethodInfo& AdvancedDynamicInvoker::GetMethod(const TypeInfo& type, std::string_view methodName,
                                                    Values parameters) {
  const MethodInfo* method = FindBestMatchMethod(type, methodName, parameters);
  if (!method) throw platform::MissingMemberError("找不到匹配的方法: " + std::string(methodName));
  return *method;
}

const TypeInfo& AdvancedDynamicInvoker::ResolveType(std::string_view assemblyName, std::string_view fullTypeName) {
  // The look-up takes the two parts of "fullTypeName, assemblyName" as they are, so the
  // qualified name is only joined for the message.
  const TypeInfo* type = TypeRegistry::shared().findQualified(fullTypeName, assemblyName);
  if (!type) {
    throw platform::TypeLoadError("无法加载类型: " + std::string(fullTypeName) + ", " + std::string(assemblyName));
  }
  return *type;
}

const platform::ConstructorInfo* AdvancedDynamicInvoker::FindBestMatchConstructor(const TypeInfo& type, Values args) {
  // Parameter types are never compared: the first constructor with the right count wins.
  for (const platform::ConstructorInfo& constructor : type.constructors()) {
    if (constructor.isPublic() && constructor.parameters().size() == args.size()) return &constructor;
  }
  return nullptr;
}

const MethodInfo* AdvancedDynamicInvoker::FindBestMatchMethod(const TypeInfo& type, std::string_view methodName,
                                                              Values args) {
  // Neither parameter types nor static-ness are looked at: the first listed public method of
  // that name with the right count wins (with no arguments, the parameterless one).
  return TypeRegistry::shared().firstPublicMethod(type, methodName, args.size());
}

AdvancedDynamicInvoker::Values AdvancedDynamicInvoker::ConvertParameters(
    const std::vector<platform::ParameterType>& parameterInfos, Values args, Arguments& storage) {
  if (args.empty()) return {};
  // More arguments than parameters cannot be matched to a parameter type: the call's count
  // check reports it before anything is read past the list.
  if (args.size() > parameterInfos.size()) {
    throw platform::ParameterCountError("the call gives " + std::to_string(args.size()) + " argument(s) for " +
                                        std::to_string(parameterInfos.size()) + " parameter(s)");
  }
  const auto asItIs = [&](std::size_t i) { return args[i].isNull() || parameterInfos[i].isExactly(args[i]); };
  std::size_t first = 0;
  while (first < args.size() && asItIs(first)) ++first;
  if (first == args.size()) return args;  // nothing to convert: the same values, not copied

  storage.assign(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(first));
  for (std::size_t i = first; i < args.size(); ++i) {
    if (asItIs(i)) {
      storage.push_back(args[i]);
      continue;
    }
    try {
      storage.push_back(platform::ValueConvert::changeType(args[i], parameterInfos[i]));
    } catch (const platform::ValueConversionError&) {
      // Passed unchanged: the call's own check decides (a derived object fits, anything else
      // is a type mismatch).
      storage.push_back(args[i]);
    }
  }
  return Values(storage.data(), storage.size());
}

}  // namespace Game
