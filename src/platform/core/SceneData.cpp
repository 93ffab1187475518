/*
 * Turns scene JSON into plain data records, then turns those records into live objects. parse()
 * hands object entries to parseObject(), which recurses through the children and copies what it
 * needs out of the JSON. buildObjects() then goes over the records twice: makeObjects() creates
 * the whole tree and registers each object's path, after which components are created, filled and
 * attached one at a time. One BuildResolver spans both passes and holds the paths as well as the
 * references that must wait for finish().
 */
#include "platform/core/SceneData.h"

#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Resources.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/types/TypeRegistry.h"

namespace platform {

namespace {

class ResourcesResolver final : public AssetResolver {
 public:
  Object* findAsset(std::string_view name, std::type_index type) override { return Resources::load(name, type); }
};

// A value that is not a string reads as empty text, so a name given as a number raises no error.
std::string textOf(const boost::json::value& v) {
  if (const auto* s = v.if_string()) return std::string(s->data(), s->size());
  return {};
}

// Resolves references while one piece of data is built.
class BuildResolver final : public ReferenceResolver {
 public:
  explicit BuildResolver(AssetResolver* assets) : m_assets(assets) {}

  // emplace() keeps the first entry for a path, so among siblings of the same name a reference
  // reaches the one that comes first in the data.
  void add(std::string path, SceneObject* object) { m_objects.emplace(std::move(path), object); }

  // The assign function gets the object at the path, or null for an unknown path. When it returns
  // false the reference could not be set yet and is stored for finish(); the path is copied
  // because the view may not outlive this call.
  void resolveObject(std::string_view path, std::function<bool(Object*)> assign) override {
    auto it = m_objects.find(std::string(path));
    Object* target = it == m_objects.end() ? nullptr : it->second;
    if (!assign(target)) m_deferred.emplace_back(std::string(path), std::move(assign));
  }

  // The resolver given for the data is asked first; the resource folders are the fallback even
  // when there is one.
  Object* findAsset(std::string_view name, std::type_index type) override {
    if (m_assets) {
      if (Object* found = m_assets->findAsset(name, type)) return found;
    }
    return Resources::load(name, type);
  }

  void finish() {
    for (auto& [path, assign] : m_deferred) {
      auto it = m_objects.find(path);
      // Second and last try, now that the components exist; a reference that still fails is logged
      // and dropped.
      if (!assign(it == m_objects.end() ? nullptr : it->second)) {
        Log::write(LogLevel::Warning, "No component for the reference to '" + path + "'");
      }
    }
    m_deferred.clear();
  }

 private:
  // Not owned; null means that just the resource folders are searched.
  AssetResolver* m_assets;
  std::unordered_map<std::string, SceneObject*> m_objects;
  std::vector<std::pair<std::string, std::function<bool(Object*)>>> m_deferred;
};

// Pass 1: every object, in data order (depth first), with names, hierarchy and active flags.
void makeObjects(const std::vector<ObjectData>& list, Scene& scene, SceneObject* parent, const std::string& prefix,
                 BuildResolver& resolver, std::vector<std::pair<const ObjectData*, SceneObject*>>& made,
                 std::vector<SceneObject*>* roots) {
  for (const ObjectData& data : list) {
    SceneObject* object = SceneObject::createIn(data.name, &scene, parent, data.active);
    // Nested calls pass null for roots, so the list receives the top level alone.
    if (roots) roots->push_back(object);
    // The stored pointer refers into the caller's list, which must stay unchanged until the
    // components are built.
    made.emplace_back(&data, object);
    // A top-level "Canvas" gets the path "Canvas" and its child "ScreenImg" gets
    // "Canvas/ScreenImg". A parent given to buildObjects() is not part of these paths.
    const std::string path = prefix.empty() ? data.name : prefix + "/" + data.name;
    resolver.add(path, object);
    makeObjects(data.children, scene, object, path, resolver, made, nullptr);
  }
}

}  // namespace

std::shared_ptr<AssetResolver> resourcesAssetResolver() { return std::make_shared<ResourcesResolver>(); }

// Missing keys, and values of the wrong kind under a known key, leave the defaults in place. An
// object, component or child entry that is not itself a JSON object throws. The name is read first
// so that a component error can quote it.
ObjectData SceneData::parseObject(const boost::json::value& value) {
  const auto* object = value.if_object();
  if (!object) throw JsonError("an object entry is not a JSON object");
  ObjectData data;
  if (const auto* name = object->if_contains("name")) data.name = textOf(*name);
  if (const auto* active = object->if_contains("active")) {
    if (active->is_bool()) data.active = active->get_bool();
  }
  if (const auto* components = object->if_contains("components")) {
    if (const auto* array = components->if_array()) {
      for (const auto& entry : *array) {
        const auto* c = entry.if_object();
        if (!c) throw JsonError("a component entry of '" + data.name + "' is not a JSON object");
        ComponentData component;
        if (const auto* type = c->if_contains("type")) component.type = textOf(*type);
        if (const auto* fields = c->if_contains("fields")) {
          if (const auto* f = fields->if_object()) component.fields = *f;
        }
        data.components.push_back(std::move(component));
      }
    }
  }
  if (const auto* children = object->if_contains("children")) {
    if (const auto* array = children->if_array()) {
      for (const auto& child : *array) data.children.push_back(parseObject(child));
    }
  }
  return data;
}

SceneData SceneData::parse(std::string_view json) {
  const boost::json::value value = parseJson(json);
  const auto* top = value.if_object();
  if (!top) throw JsonError("scene data is not a JSON object");
  SceneData data;
  // The presence of "objects" selects the form with several roots; without it the whole value is
  // read as one object, and "templates" is not looked at.
  if (const auto* objects = top->if_contains("objects")) {
    if (const auto* name = top->if_contains("name")) data.name = textOf(*name);
    const auto* array = objects->if_array();
    if (!array) throw JsonError("\"objects\" is not an array");
    for (const auto& entry : *array) data.objects.push_back(parseObject(entry));
    if (const auto* templates = top->if_contains("templates")) {
      const auto* names = templates->if_array();
      if (!names) throw JsonError("\"templates\" is not an array");
      for (const auto& name : *names) data.templates.push_back(textOf(name));
    }
  } else {
    // A single object (the usual template form).
    data.objects.push_back(parseObject(value));
    data.name = data.objects.back().name;
  }
  return data;
}

}  // namespace platform

namespace platform {

std::vector<SceneObject*> buildObjects(const std::vector<ObjectData>& objects, Scene& scene, SceneObject* parent,
                                       AssetResolver* assets) {
  BuildResolver resolver(assets);
  std::vector<std::pair<const ObjectData*, SceneObject*>> made;
  std::vector<SceneObject*> roots;
  makeObjects(objects, scene, parent, std::string(), resolver, made, &roots);

  // Pass 2: components in data order; each is made, filled and given its creation call before the next.
  const TypeRegistry& registry = TypeRegistry::shared();
  const JsonReadContext ctx{JsonMode::Lenient, &resolver};
  for (const auto& [data, object] : made) {
    for (const ComponentData& entry : data->components) {
      // The creation call of an earlier component may have destroyed this object, in which case
      // its remaining components are not made.
      if (object->isDestroyed()) break;
      const TypeInfo* info = registry.find(entry.type);
      std::unique_ptr<Component> component = info ? info->createAs<Component>() : nullptr;
      if (!component) {
        Log::write(LogLevel::Error,
                   "Unknown component type '" + entry.type + "' on '" + object->path() + "'", object);
        continue;
      }
      try {
        // Fields are read before attach(), because attach() may run onCreate() at once and that
        // hook should find them filled. If reading throws, the error is logged and the component
        // is attached anyway.
        info->readFields(*component, entry.fields, ctx);
      } catch (const std::exception& error) {
        Log::exception(error, object);
      }
      object->attach(std::move(component));
    }
  }
  resolver.finish();
  return roots;
}

}  // namespace platform
