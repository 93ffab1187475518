#include "platform/types/TypeInfo.h"

#include "platform/types/TypeRegistry.h"

namespace platform {

namespace {
void readChain(const TypeInfo& info, const TypeRegistry* registry, Reflected& target, const boost::json::object& fields,
               const JsonReadContext& ctx, int depth) {
  if (depth > 32) return;  // a base cycle in the registrations
  if (registry) {
    for (const std::string& baseName : info.baseNames()) {
      if (const TypeInfo* base = registry->find(baseName)) readChain(*base, registry, target, fields, ctx, depth + 1);
    }
  }
  for (const FieldInfo& field : info.fields()) {
    const auto* value = fields.if_contains(field.name);
    if (!value) continue;
    try {
      field.read(target, *value, ctx);
    } catch (const JsonError& error) {
      throw JsonError("\"" + field.name + "\": " + error.what());
    }
  }
}

void writeChain(const TypeInfo& info, const TypeRegistry* registry, const Reflected& target, boost::json::object& out,
                int depth) {
  if (depth > 32) return;
  if (registry) {
    for (const std::string& baseName : info.baseNames()) {
      if (const TypeInfo* base = registry->find(baseName)) writeChain(*base, registry, target, out, depth + 1);
    }
  }
  for (const FieldInfo& field : info.fields()) out[field.name] = field.write(target);
}
}  // namespace

std::string_view TypeInfo::shortName() const {
  const std::string_view name(m_name);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

void TypeInfo::readFields(Reflected& target, const boost::json::value& fields, const JsonReadContext& ctx) const {
  const auto* object = fields.if_object();
  if (!object) {
    if (ctx.strict() && !fields.is_null()) detail::throwJsonKind("an object", fields);
    return;
  }
  readChain(*this, m_registry, target, *object, ctx, 0);
}

boost::json::object TypeInfo::writeFields(const Reflected& target) const {
  boost::json::object out;
  writeChain(*this, m_registry, target, out, 0);
  return out;
}

std::unique_ptr<Reflected> TypeInfo::fromJson(std::string_view text, const JsonReadContext& ctx) const {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
  const boost::json::value value = parseJson(text);
  std::unique_ptr<Reflected> made = create();
  if (made) readFields(*made, value, ctx);
  return made;
}

std::string TypeInfo::toJson(const Reflected& target, Indent indent) const {
  return serializeJson(writeFields(target), indent);
}

}  // namespace platform
