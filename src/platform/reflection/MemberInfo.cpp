#include "platform/reflection/MemberInfo.h"

#include "platform/types/TypeRegistry.h"

namespace platform {
namespace {

std::string parameterList(const std::vector<ParameterType>& parameters) {
  std::string text = "(";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) text += ", ";
    text += parameters[i].name();
  }
  return text + ")";
}

// The count first, then each argument in order; `signature` is only built for the message.
template <class Signature>
void checkArguments(const std::vector<ParameterType>& parameters, std::span<const Value> args,
                    const Signature& signature) {
  if (args.size() != parameters.size()) {
    throw ParameterCountError(signature() + " takes " + std::to_string(parameters.size()) + " argument(s), " +
                              std::to_string(args.size()) + " given");
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (parameters[i].accepts(args[i])) continue;
    throw TypeMismatchError("argument " + std::to_string(i + 1) + " of " + signature() + ": a " + args[i].typeName() +
                            " value does not fit the parameter type " + parameters[i].name());
  }
}

}  // namespace

ParameterType ParameterType::of(ValueKind kind, bool acceptsNull) {
  ParameterType type(kind);
  type.m_acceptsNull = acceptsNull;
  return type;
}

ParameterType ParameterType::anyValue() {
  ParameterType type(ValueKind::Object);
  type.m_any = true;
  type.m_acceptsNull = true;
  return type;
}

ParameterType ParameterType::objectOf(std::type_index cls, ClassCheck check, bool acceptsNull, bool ownedOnly) {
  ParameterType type(ValueKind::Object);
  type.m_class = cls;
  type.m_check = check;
  type.m_acceptsNull = acceptsNull;
  type.m_ownedOnly = ownedOnly;
  return type;
}

std::string ParameterType::name() const {
  if (m_any) return "object";
  if (isClass()) {
    const TypeInfo* type = TypeRegistry::shared().find(m_class);
    return type ? type->name() : "object";
  }
  if (m_kind == ValueKind::Null) return "void";
  return std::string(kindName(m_kind));
}

std::string ConstructorInfo::signature() const { return m_declaringType + parameterList(m_parameters); }

Value ConstructorInfo::invoke(std::span<const Value> args) const {
  checkArguments(m_parameters, args, [this] { return signature(); });
  return m_call(args);
}

std::string MethodInfo::signature() const { return m_declaringType + "." + m_name + parameterList(m_parameters); }

Value MethodInfo::invoke(const Value& target, std::span<const Value> args) const {
  const auto describe = [this] { return signature(); };
  if (args.size() != m_parameters.size()) checkArguments(m_parameters, args, describe);
  Reflected* self = nullptr;
  if (!m_static) {
    self = target.object();
    if (!self) throw TargetError(signature() + " is an instance method: it needs a target object");
    if (!m_targetCheck(self)) {
      throw TargetError("a " + target.typeName() + " object is no target for " + signature());
    }
  }
  checkArguments(m_parameters, args, describe);
  return m_call(self, args);
}

}  // namespace platform

namespace platform::detail {

void reflectedArgumentMismatch() {
  // Calls check every argument before they run, so reaching this is a fault of the facility.
  throw TypeMismatchError("a reflected call met an argument or target that its check had let pass");
}

}  // namespace platform::detail
