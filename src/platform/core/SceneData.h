// Scene and object-template data, parsed from JSON, and the builder that makes objects of it.
//
// An object:   {"name": "Splash", "active": true,
//               "components": [{"type": "Game.Splash.SplashScreen", "fields": {"Vexil": "Vexil",
//                                                                 "ScreenImg": "Canvas/ScreenImg"}}],
//               "children": [ ...objects... ]}
// A scene:     {"name": "Launch", "templates": ["NativeUI/NativeUpdateUI"], "objects": [ ...objects... ]}
//              "templates" (optional) names object templates of the resource folders that the
//              scene instantiates as roots before its own objects, so shared screens live in
//              one file.
// A template:  one object, or {"name": ..., "objects": [...]} for several roots.
// Component types come from the type registry by full name; fields are filled by name through
// the type's field table. Reference fields name objects of the same data by path (from its
// top level, "Canvas/ScreenImg") and assets by name (resolved by the data's AssetResolver,
// the resource folders by default).
//
// Building: every object of the data is made first (names, hierarchy, active flags), then the
// components in data order, depth first; each is made, filled and given its creation call before the next.
// References to components that do not exist yet when a component is filled are set once the
// whole data is built (so they are there in start(), not in onCreate()).
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class Object;
class Scene;
class SceneObject;

struct ComponentData {
  std::string type;             // full type name in the registry
  boost::json::object fields;   // field name -> JSON value
};

struct ObjectData {
  std::string name;
  bool active = true;
  std::vector<ComponentData> components;
  std::vector<ObjectData> children;
};

// Finds assets named by reference fields (an asset bundle provides its own).
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  // The asset named `name` of C++ type `type` (or derived), or null. Ownership stays with
  // the resolver's store.
  virtual Object* findAsset(std::string_view name, std::type_index type) = 0;
};

// The resource folders (Resources::load) as an AssetResolver.
std::shared_ptr<AssetResolver> resourcesAssetResolver();

struct SceneData {
  std::string name;
  std::vector<ObjectData> objects;
  std::vector<std::string> templates;     // instantiated first, in order (scenes only)
  std::shared_ptr<AssetResolver> assets;  // null: the resource folders

  // Parses a scene (or template) text; throws JsonError on text that is not JSON or has no
  // objects in the shape above.
  static SceneData parse(std::string_view json);
  static ObjectData parseObject(const boost::json::value& value);
};

// Makes the objects of `objects` as roots of `scene` (or children of `parent` when not null).
// Returns the new root objects in data order. Unknown component types are logged and skipped.
std::vector<SceneObject*> buildObjects(const std::vector<ObjectData>& objects, Scene& scene, SceneObject* parent,
                                       AssetResolver* assets);

}  // namespace platform
