#include "platform/reflection/Value.h"

#include "platform/types/TypeRegistry.h"

namespace platform {

std::string_view kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null:
      return "null";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Char:
      return "char";
    case ValueKind::Int8:
      return "int8";
    case ValueKind::UInt8:
      return "uint8";
    case ValueKind::Int16:
      return "int16";
    case ValueKind::UInt16:
      return "uint16";
    case ValueKind::Int32:
      return "int32";
    case ValueKind::UInt32:
      return "uint32";
    case ValueKind::Int64:
      return "int64";
    case ValueKind::UInt64:
      return "uint64";
    case ValueKind::Float32:
      return "float32";
    case ValueKind::Float64:
      return "float64";
    case ValueKind::Text:
      return "text";
    case ValueKind::Date:
      return "date";
    case ValueKind::Object:
      return "object";
  }
  return "?";
}

bool isIntegerKind(ValueKind kind) { return kind >= ValueKind::Int8 && kind <= ValueKind::UInt64; }
bool isNumberKind(ValueKind kind) { return kind >= ValueKind::Int8 && kind <= ValueKind::Float64; }

Value::Value(const char* text) {
  if (text) m_data = std::string(text);
}

Value::Value(std::optional<std::string> text) {
  if (text) m_data = std::move(*text);
}

Value Value::borrowed(Object* object) {
  Value value;
  if (object) value.m_data = Ref<Object>(object);
  return value;
}

std::shared_ptr<Reflected> Value::sharedObject() const {
  if (const auto* owned = std::get_if<std::shared_ptr<Reflected>>(&m_data)) return *owned;
  return nullptr;
}

std::string Value::typeName() const {
  const ValueKind k = kind();
  if (k != ValueKind::Object) return std::string(kindName(k));
  const Reflected* target = object();
  const TypeInfo* type = TypeRegistry::shared().find(std::type_index(typeid(*target)));
  return type ? type->name() : std::string(kindName(k));
}

bool operator==(const Value& a, const Value& b) {
  const ValueKind kind = a.kind();
  if (kind != b.kind()) return false;
  if (kind == ValueKind::Null) return true;
  if (kind == ValueKind::Object) return a.object() == b.object();
  return a.m_data == b.m_data;
}

}  // namespace platform
