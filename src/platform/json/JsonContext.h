// How a JSON read behaves, and where reference fields find what they name.
//
//   JsonMode            Lenient (the engine serialiser) or Strict (the framework mapper)
//   ReferenceResolver   finds objects of the same scene/template by path and assets by name
//   JsonReadContext     mode + resolver, handed down through nested reads
#pragma once

#include <functional>
#include <string_view>
#include <typeindex>

namespace platform {

class Object;

enum class JsonMode {
  // Missing keys keep defaults, extra keys are ignored, a value of the wrong kind keeps the default.
  Lenient,
  // Keys match members by exact name; a value of the wrong kind fails the read (JsonError).
  Strict,
};

class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // Finds the scene object at `path` ("Canvas/ScreenImg", from the data's top level) and hands
  // it to `assign`, now or once everything of the data exists. `assign` returns true when it
  // found what it needed (a component may not exist yet); it is then not called again.
  virtual void resolveObject(std::string_view path, std::function<bool(Object* sceneObject)> assign) = 0;
  // The asset named `name` whose C++ type is (or derives from) `type`, or null.
  virtual Object* findAsset(std::string_view name, std::type_index type) = 0;
};

struct JsonReadContext {
  JsonMode mode = JsonMode::Lenient;
  ReferenceResolver* references = nullptr;  // null: reference fields are left unchanged
  bool strict() const { return mode == JsonMode::Strict; }
};

}  // namespace platform
