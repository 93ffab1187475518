// SceneObject: a named object in a scene, with components, children and an active flag.
//
//   create(name)              a new root object in the active scene
//   find(name)                the first active object of that name (loaded scenes, then the
//                             persistent ones); "A/B" finds child B of a root A
//   keepAcrossSceneLoads()    moves its root to the persistent scene (survives loadScene)
//   addComponent<T>() / addComponent("Full.Type.Name")   creates, fills nothing, runs onCreate()
//   getComponent<T>()         the first component that is a T (exactly or derived)
// Destroying an object destroys its components and children with it. Frame thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Scene;

class SceneObject final : public Object {
 public:
  // Use create(); public for the scene builder and containers.
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  // A new active root object in the active scene.
  static SceneObject* create(std::string name);
  // A new object as a child of `parent`, or (parent null) a root of `scene` (the active
  // scene when null), with its active flag set before it is linked in.
  static SceneObject* createIn(std::string name, Scene* scene, SceneObject* parent, bool active = true);
  // The first object active in hierarchy with this name, or null.
  static SceneObject* find(std::string_view name);

  bool isActive() const { return m_active; }
  void setActive(bool active);
  bool isActiveWithParents() const;

  SceneObject* parent() const { return m_parent; }
  std::size_t childCount() const { return m_children.size(); }
  SceneObject* child(std::size_t index) const { return m_children[index].get(); }
  std::vector<SceneObject*> children() const;
  // The direct child of that name (or the descendant at "A/B"), or null.
  SceneObject* findChild(std::string_view path) const;
  // Moves under `parent` (null: a root of the parent's scene, or of its own scene).
  void setParent(SceneObject* parent);
  // Names from the root down, joined by '/'.
  std::string path() const;

  Scene* scene() const;
  void keepAcrossSceneLoads();
  bool isPersistent() const;

  // Creates a T on this object, runs its onCreate() (when active in hierarchy) and returns it.
  template <class T>
  T* addComponent() {
    auto made = std::make_unique<T>();
    T* raw = made.get();
    attach(std::move(made));
    return raw;
  }
  // Creates the registered type `typeName`; null when unknown or not a component.
  Component* addComponent(std::string_view typeName);
  // Adds a component made elsewhere (the scene builder fills fields first), runs onCreate().
  Component* attach(std::unique_ptr<Component> component, bool runAwake = true);

  template <class T>
  T* getComponent() const {
    for (const auto& c : m_components) {
      if (c->isDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  // The first component whose registered type is or derives from `typeName`.
  Component* getComponent(std::string_view typeName) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
      if (c->isDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    return out;
  }
  std::vector<Component*> getComponents() const { return getComponents<Component>(); }
  // The first T on this object or its descendants (depth first); inactive ones only if asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !isActiveWithParents()) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (const auto& c : m_children) {
      if (c->isDestroyed()) continue;
      if (T* found = c->getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

 protected:
  void onDestroyRequested() override;
  void releaseDestroyed() override;

 private:
  friend class detail::World;
  friend class Scene;
  friend class Component;
  void awakeSubtree();
  void removeComponent(Component* component);

  bool m_active = true;
  SceneObject* m_parent = nullptr;
  Scene* m_scene = nullptr;  // for roots; children ask their root
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<SceneObject>> m_children;
};

template <class T>
T* Component::getComponent() const {
  return m_owner ? m_owner->getComponent<T>() : nullptr;
}
template <class T>
T* Component::addComponent() {
  return m_owner ? m_owner->addComponent<T>() : nullptr;
}

}  // namespace platform
