// What the type registry knows about one type: its full name ("Game.Splash.Splash_Image"),
// the names of its direct bases, how to make one, and its field table (name -> JSON reader
// and writer), which scene/template data and settings files fill by name.
//
//   auto info = TypeInfo::of<Splash_Image>("Game.Splash.Splash_Image", {"Game.Splash.SplashProcedure"});
//   info.field("Duration", &Splash_Image::Duration).field("Curve", &Splash_Image::Curve);
//   // or: info.describedFields<Splash_Image>();   (members from BOOST_DESCRIBE_*)
//   TypeRegistry::shared().add(std::move(info));
//
// Fields of registered base types are read and written first (base before derived).
//
// For reflection, a type may also name the assembly (code module) it belongs to, which makes
// it reachable by its qualified name "Full.Type.Name, AssemblyName", and list its constructors
// and methods (registered with Reflect<T>, reflection/Reflect.h).
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/json/Json.h"
#include "platform/reflection/MemberInfo.h"
#include "platform/types/Reflected.h"

namespace platform {

struct FieldInfo {
  std::string name;
  std::function<void(Reflected& target, const boost::json::value& value, const JsonReadContext& ctx)> read;
  std::function<boost::json::value(const Reflected& target)> write;
};

class TypeInfo {
 public:
  // A type made with its default constructor (T must derive from Reflected).
  template <class T>
  static TypeInfo of(std::string fullName, std::vector<std::string> baseNames = {}) {
    TypeInfo info(std::move(fullName), std::move(baseNames), std::type_index(typeid(T)));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.m_factory = [] { return std::unique_ptr<Reflected>(new T()); };
    }
    return info;
  }
  // A type that cannot be made (abstract bases, interfaces).
  template <class T>
  static TypeInfo abstractOf(std::string fullName, std::vector<std::string> baseNames = {}) {
    return TypeInfo(std::move(fullName), std::move(baseNames), std::type_index(typeid(T)));
  }

  // Adds a field read and written through JsonCodec<M>.
  template <class T, class M>
  TypeInfo& field(std::string fieldName, M T::*member) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.read = [member](Reflected& target, const boost::json::value& value, const JsonReadContext& ctx) {
      if (auto* self = dynamic_cast<T*>(&target)) JsonCodec<M>::read(value, self->*member, ctx);
    };
    f.write = [member](const Reflected& target) -> boost::json::value {
      if (const auto* self = dynamic_cast<const T*>(&target)) return JsonCodec<M>::write(self->*member);
      return nullptr;
    };
    m_fields.push_back(std::move(f));
    return *this;
  }
  // Adds every described member of T (declared with BOOST_DESCRIBE_CLASS/STRUCT), in order.
  template <class T>
  TypeInfo& describedFields() {
    using Members = boost::describe::describe_members<T, boost::describe::mod_any_access>;
    boost::mp11::mp_for_each<Members>([&](auto member) { field(member.name, member.pointer); });
    return *this;
  }
  TypeInfo& addField(FieldInfo f) {
    m_fields.push_back(std::move(f));
    return *this;
  }

  // The assembly (code module) the type belongs to, for look-ups by qualified name.
  TypeInfo& inAssembly(std::string assemblyName) {
    m_assembly = std::move(assemblyName);
    return *this;
  }
  // A constructor or method, listed after those added before it (Reflect<T> adds them).
  TypeInfo& addConstructor(ConstructorInfo constructor) {
    constructor.m_declaringType = m_name;
    m_constructors.push_back(std::move(constructor));
    return *this;
  }
  TypeInfo& addMethod(MethodInfo method) {
    method.m_declaringType = m_name;
    m_methods.push_back(std::move(method));
    return *this;
  }

  const std::string& name() const { return m_name; }
  // The part after the last '.' ("Splash_Image").
  std::string_view shortName() const;
  const std::vector<std::string>& baseNames() const { return m_bases; }
  std::type_index cppType() const { return m_cppType; }
  bool isAbstract() const { return !m_factory; }
  // The type's own fields (without those of its bases).
  const std::vector<FieldInfo>& fields() const { return m_fields; }
  // Empty when the type belongs to no assembly (then it has no qualified name).
  const std::string& assemblyName() const { return m_assembly; }
  // "Full.Type.Name, AssemblyName", or empty without an assembly.
  std::string qualifiedName() const { return m_assembly.empty() ? std::string() : m_name + ", " + m_assembly; }
  // The constructors and the type's own methods (not inherited ones), public or not, in the
  // order added. TypeRegistry::publicMethods lists inherited ones too.
  const std::vector<ConstructorInfo>& constructors() const { return m_constructors; }
  const std::vector<MethodInfo>& declaredMethods() const { return m_methods; }

  // A new default instance, or null for abstract types.
  std::unique_ptr<Reflected> create() const { return m_factory ? m_factory() : nullptr; }
  template <class T>
  std::unique_ptr<T> createAs() const {
    auto made = create();
    if (auto* typed = dynamic_cast<T*>(made.get())) {
      made.release();
      return std::unique_ptr<T>(typed);
    }
    return nullptr;
  }

  // Fills the fields named in `fields` (a JSON object) on `target`, base fields first.
  // Missing keys keep their values, extra keys are ignored (Strict: a wrong kind throws).
  void readFields(Reflected& target, const boost::json::value& fields, const JsonReadContext& ctx = {}) const;
  // All fields, base fields first, as one JSON object.
  boost::json::object writeFields(const Reflected& target) const;
  // A new instance filled from JSON text; null when the text is empty (or only spaces) or
  // the type is abstract. Throws JsonError when the text is not JSON.
  std::unique_ptr<Reflected> fromJson(std::string_view text, const JsonReadContext& ctx = {}) const;
  std::string toJson(const Reflected& target, Indent indent = Indent::Compact) const;

 private:
  TypeInfo(std::string name, std::vector<std::string> bases, std::type_index cppType)
      : m_name(std::move(name)), m_bases(std::move(bases)), m_cppType(cppType) {}
  friend class TypeRegistry;
  std::string m_name;
  std::vector<std::string> m_bases;
  std::type_index m_cppType;
  std::function<std::unique_ptr<Reflected>()> m_factory;
  std::vector<FieldInfo> m_fields;
  std::string m_assembly;
  std::vector<ConstructorInfo> m_constructors;
  std::vector<MethodInfo> m_methods;
  const class TypeRegistry* m_registry = nullptr;  // set when added, for base field tables
};

}  // namespace platform
