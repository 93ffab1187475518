// JSON form of Ref<T> fields in scene and template data:
//   Ref<SceneObject> / Ref<a component type>  a path of the same data ("Canvas/ScreenImg");
//                                             a component is the first of its type on that object
//   Ref<an asset type>                        an asset name ("Vexil", "SplashRes/logo")
// null or "" leaves the field empty. Included by core/Object.h; needs only Object complete.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/json/JsonCodec.h"

namespace platform {

class SceneObject;
class Component;

namespace detail {
// The first component on `sceneObject` for which `match` is true, or null.
Object* findComponentOn(Object* sceneObject, bool (*match)(const Object*));
// The text a reference field writes: hierarchy path of a scene object (of a component's
// object), or an asset's name.
std::string referenceText(const Object* object);
}  // namespace detail

template <class T>
class Ref;

template <class T>
struct JsonCodec<Ref<T>> {
  static void read(const boost::json::value& v, Ref<T>& out, const JsonReadContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    const auto* text = v.if_string();
    if (!text) {
      if (ctx.strict()) detail::throwJsonKind("a reference name", v);
      return;
    }
    if (text->empty()) {
      out.reset();
      return;
    }
    if (!ctx.references) return;
    const std::string_view name(text->data(), text->size());
    if constexpr (std::is_base_of_v<SceneObject, T> || std::is_base_of_v<Component, T>) {
      Ref<T>* field = &out;
      ctx.references->resolveObject(name, [field](Object* sceneObject) {
        if (!sceneObject) return true;  // nothing at that path: the field stays empty
        Object* found = sceneObject;
        if constexpr (std::is_base_of_v<Component, T>) {
          found = detail::findComponentOn(sceneObject, [](const Object* c) {
            return dynamic_cast<const T*>(c) != nullptr;
          });
          if (!found) return false;  // its component may be created later in the data
        }
        *field = Ref<T>(dynamic_cast<T*>(found));
        return true;
      });
    } else {
      out = Ref<T>(dynamic_cast<T*>(ctx.references->findAsset(name, std::type_index(typeid(T)))));
    }
  }
  static boost::json::value write(const Ref<T>& in) {
    if (!in) return nullptr;
    return boost::json::value(boost::json::string_view(detail::referenceText(in.get())));
  }
};

}  // namespace platform
