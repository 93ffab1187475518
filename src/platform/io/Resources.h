// Resources: assets in the resource folders, loaded by name and cached.
//   load<Sprite>("SplashRes/logo")       resources/SplashRes/logo.png (or .jpg)
//   load<Texture>(name)                  the same image as a texture
//   load<TextAsset>(name)                name.txt / .json / .bytes / the exact file name
//   load<ObjectTemplate>(name)           name.json, template data
//   load<MySettings>(name)               name.json into a registered SettingsAsset subclass,
//                                        through its field table (TypeInfo::describedFields()
//                                        builds one from Boost.Describe members); the file is
//                                        {"type": ..., "fields": {...}} or the fields themselves
//   load<T>(name) for a type with a loader of its own (addLoader: facilities above the core,
//                                        such as audio clips, bring theirs)
// Names are relative, '/'-separated, without extension, and never leave the folder. Nothing
// found gives null. Loaded assets stay until unloaded (unload, unloadUnused). Frame thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Asset.h"

namespace platform {

class Resources {
 public:
  template <class T>
  static T* load(std::string_view name) {
    return dynamic_cast<T*>(load(name, std::type_index(typeid(T))));
  }
  // The asset of C++ type `type` (Texture, Sprite, TextAsset, ObjectTemplate, or a registered
  // SettingsAsset type) named `name`, or null.
  static Object* load(std::string_view name, std::type_index type);
  // Shared ownership of a loaded asset (for holders outside the cache).
  static std::shared_ptr<Object> share(const Object* asset);

  // How assets of one C++ type are made from a resource name: null when there is no such
  // resource; an exception when there is one that cannot be read (logged, load gives null).
  using Loader = std::function<std::shared_ptr<Object>(std::string_view name)>;
  // Adds or replaces the loader of `type`. Call at start-up, like type registration.
  static void addLoader(std::type_index type, Loader loader);

  // Unloads one loaded asset: destroyed (Refs read absent) and dropped from the cache.
  static void unload(Object* asset);
  // Drops every cached asset nothing refers to; returns how many.
  static std::size_t unloadUnused();
  // Drops cached assets that were destroyed (Object::destroy) since they were loaded.
  static std::size_t dropDestroyed();
  static std::size_t loadedCount();
  static void clear();
};

}  // namespace platform
