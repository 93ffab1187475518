// ResourcesAPI: the engine's replaceable implementation of resource loading, in six overridable
// operations (slot order): find all loaded objects of a type, find a shader by name, load,
// load all, load asynchronously, unload an asset. The defaults are the engine's own
// behaviour over the resource folders (Resources); a subclass overrides what it replaces.
// This engine stand-in has no shader library, so the engine's own shader look-up finds
// nothing. Frame thread only.
#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/io/Resources.h"
#include "platform/routine/AsyncOperation.h"

namespace platform {

class Object;
// Shaders and their variant collections belong to the render pipeline; resource code only
// hands out pointers to them.
class Shader;
class ShaderVariantCollection;

class ResourcesAPI {
 public:
  // A load that has finished: its asset, or null.
  class LoadedOperation final : public AsyncOperation {
   public:
    explicit LoadedOperation(Object* asset) : m_asset(asset) {}
    bool isDone() const override { return true; }
    Object* asset() const { return m_asset; }

   private:
    Object* m_asset;
  };

  virtual ~ResourcesAPI() = default;

  // Every loaded object of `type`; the resource cache cannot be listed, so the default finds none.
  virtual std::vector<Object*> findObjectsOfTypeAll(std::type_index type) {
    (void)type;
    return {};
  }
  // The shader of that name, or null.
  virtual Shader* findShader(std::string_view name) {
    (void)name;
    return nullptr;
  }
  // The asset of `type` at `path` in the resource folders, or null.
  virtual Object* load(std::string_view path, std::type_index type) { return Resources::load(path, type); }
  // The assets of `type` in the folder at `path`.
  virtual std::vector<Object*> loadAll(std::string_view path, std::type_index type) {
    Object* single = Resources::load(path, type);
    return single ? std::vector<Object*>{single} : std::vector<Object*>{};
  }
  // An asynchronous load; the default loads at once and hands back a finished operation.
  virtual std::shared_ptr<AsyncOperation> loadAsync(std::string_view path, std::type_index type) {
    return std::make_shared<LoadedOperation>(load(path, type));
  }
  // Unloads one loaded asset.
  virtual void unloadAsset(Object* asset) { Resources::unload(asset); }
};

}  // namespace platform
