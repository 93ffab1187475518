/*
 * Keeps the tree of scene objects: who owns whom, which objects are active, and when components
 * get their creation call. Each object is owned by its parent's child list or, for a root, by its
 * scene's root list, and moving or deleting it goes through takeOut() on that list. onCreate()
 * runs from attach() when the object is active with all its parents; otherwise awakeSubtree() runs
 * it later, once setActive() or setParent() makes the object active. Destruction has two steps:
 * onDestroyRequested() marks the contents, and releaseDestroyed() later deletes the object.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/types/TypeRegistry.h"

namespace platform {

namespace {

// An exception derived from std::exception is logged against the component and goes no further, so
// one failing hook does not keep the next components from getting theirs.
template <class Hook>
void callHook(Component* component, Hook&& hook) {
  try {
    hook();
  } catch (const std::exception& error) {
    Log::exception(error, component);
  }
}

// Hands ownership to the caller, who relinks the object or deletes it by dropping the result. Null
// means the object was not in the list.
std::unique_ptr<SceneObject> takeOut(std::vector<std::unique_ptr<SceneObject>>& list, SceneObject* object) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  list.erase(it);
  return owned;
}

SceneObject* findActiveDepthFirst(SceneObject* object, std::string_view name) {
  // An inactive object hides its whole subtree, so a match found from a root is active together
  // with all its parents.
  if (object->isDestroyed() || !object->isActive()) return nullptr;
  if (object->name() == name) return object;
  for (std::size_t i = 0; i < object->childCount(); ++i) {
    if (SceneObject* found = findActiveDepthFirst(object->child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then components (whose destructors leave the world's list).
  m_children.clear();
  m_components.clear();
}

SceneObject* SceneObject::create(std::string name) { return createIn(std::move(name), nullptr, nullptr, true); }

SceneObject* SceneObject::createIn(std::string name, Scene* scene, SceneObject* parent, bool active) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = object.get();
  raw->m_active = active;
  if (parent) {
    raw->m_parent = parent;
    parent->m_children.push_back(std::move(object));
    // A child added to a destroyed parent is marked at once, but not scheduled, since it is
    // deleted along with the parent.
    if (parent->isDestroyed()) detail::World::get().markDestroyed(raw, false);
  } else {
    if (!scene) scene = detail::World::get().activeScene();
    // A root alone stores its scene; for a child the scene argument is ignored and scene() asks
    // the root.
    raw->m_scene = scene;
    scene->m_roots.push_back(std::move(object));
  }
  return raw;
}

SceneObject* SceneObject::find(std::string_view name) {
  auto& world = detail::World::get();
  const std::size_t slash = name.find('/');
  auto searchScene = [&](Scene* scene) -> SceneObject* {
    if (!scene) return nullptr;
    for (const auto& root : scene->m_roots) {
      if (slash != std::string_view::npos) {
        // For "A/B/C" this compares the root with "A" and then looks up "B/C" below it. If that
        // fails, the search goes on, as another root may also be called "A".
        if (root->isDestroyed() || !root->isActive() || root->name() != name.substr(0, slash)) continue;
        SceneObject* found = root->findChild(name.substr(slash + 1));
        // findChild() ignores active flags, so the result has to be checked here.
        if (found && found->isActiveWithParents()) return found;
      } else if (SceneObject* found = findActiveDepthFirst(root.get(), name)) {
        return found;
      }
    }
    return nullptr;
  };
  for (const auto& scene : world.scenes) {
    if (SceneObject* found = searchScene(scene.get())) return found;
  }
  // Reads the pointer directly, because persistentScene() would create the scene just for a
  // lookup.
  return searchScene(world.persistent.get());
}

void SceneObject::setActive(bool active) {
  if (m_active == active) return;
  m_active = active;
  // Under an inactive parent just the flag changes; the creation calls follow when the parent is
  // activated and its awakeSubtree() gets here.
  if (active && isActiveWithParents()) awakeSubtree();
}

bool SceneObject::isActiveWithParents() const {
  for (const SceneObject* o = this; o; o = o->m_parent) {
    if (!o->m_active) return false;
  }
  return true;
}

void SceneObject::awakeSubtree() {
  // Indexes, not iterators: an onCreate() may add components or children.
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    if (c->m_createCalled || c->isDestroyed()) continue;
    // Set before the call, so that a hook which switches the object off and on again cannot run
    // onCreate() twice.
    c->m_createCalled = true;
    callHook(c, [c] { c->onCreate(); });
    // The hook may have deactivated the object. The remaining components keep their flag unset and
    // get their call at the next activation.
    if (!isActiveWithParents()) return;
  }
  for (std::size_t i = 0; i < m_children.size(); ++i) {
    SceneObject* child = m_children[i].get();
    if (child->m_active && !child->isDestroyed()) child->awakeSubtree();
  }
}

std::vector<SceneObject*> SceneObject::children() const {
  std::vector<SceneObject*> out;
  out.reserve(m_children.size());
  for (const auto& c : m_children) out.push_back(c.get());
  return out;
}

// Takes the first child that is not destroyed for each segment and does not go back to try a
// sibling of the same name. An empty path gives null, and a trailing slash is harmless: "A/" ends
// at A.
SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : at->m_children) {
      if (!c->isDestroyed() && c->name() == segment) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

void SceneObject::setParent(SceneObject* parent) {
  if (parent == m_parent) return;
  // Walking up from the new parent must not meet this object, or the two would own each other and
  // hang below no root.
  for (SceneObject* p = parent; p; p = p->m_parent) {
    if (p == this) {
      Log::write(LogLevel::Error, "A scene object cannot become a child of itself or of its descendants", this);
      return;
    }
  }
  Scene* ownScene = scene();
  std::unique_ptr<SceneObject> self =
      m_parent ? takeOut(m_parent->m_children, this) : (ownScene ? takeOut(ownScene->m_roots, this) : nullptr);
  if (!self) return;
  // The object has left the old list, but m_parent still leads up the old chain, so this must be
  // read before the links change.
  const bool wasActive = isActiveWithParents();
  if (parent) {
    m_parent = parent;
    m_scene = nullptr;
    parent->m_children.push_back(std::move(self));
  } else {
    m_parent = nullptr;
    m_scene = ownScene ? ownScene : detail::World::get().activeScene();
    m_scene->m_roots.push_back(std::move(self));
  }
  // Creation calls are due just when the move turns an inactive object active.
  if (!wasActive && isActiveWithParents()) awakeSubtree();
}

std::string SceneObject::path() const {
  std::string out = name();
  // For ScreenImg below Canvas below Splash the text grows from "ScreenImg" to "Canvas/ScreenImg"
  // to "Splash/Canvas/ScreenImg".
  for (const SceneObject* p = m_parent; p; p = p->m_parent) out = p->name() + "/" + out;
  return out;
}

Scene* SceneObject::scene() const {
  const SceneObject* root = this;
  while (root->m_parent) root = root->m_parent;
  return root->m_scene;
}

// Moves the whole tree this object belongs to, since a child cannot live in another scene than its
// root.
void SceneObject::keepAcrossSceneLoads() {
  SceneObject* root = this;
  while (root->m_parent) root = root->m_parent;
  auto& world = detail::World::get();
  Scene* target = world.persistentScene();
  if (root->m_scene == target || !root->m_scene) return;
  std::unique_ptr<SceneObject> owned = takeOut(root->m_scene->m_roots, root);
  if (!owned) return;
  root->m_scene = target;
  target->m_roots.push_back(std::move(owned));
}

bool SceneObject::isPersistent() const {
  Scene* s = scene();
  // The null test keeps an object without a scene from matching a persistent scene that has not
  // been created yet.
  return s && s == detail::World::get().persistent.get();
}

Component* SceneObject::addComponent(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::shared().find(typeName);
  if (!info) return nullptr;
  std::unique_ptr<Component> made = info->createAs<Component>();
  if (!made) return nullptr;
  return attach(std::move(made));
}

// Owner, name and the world's list are set up before onCreate(), so the hook sees a fully linked
// component. On an inactive object, or with runAwake false, m_createCalled stays false and
// awakeSubtree() can make the call later.
Component* SceneObject::attach(std::unique_ptr<Component> component, bool runAwake) {
  Component* c = component.get();
  c->m_owner = this;
  if (c->name().empty()) c->setName(name());
  detail::World::get().addComponent(c);
  m_components.push_back(std::move(component));
  if (isDestroyed()) {
    detail::World::get().markDestroyed(c, false);
  } else if (runAwake && isActiveWithParents()) {
    c->m_createCalled = true;
    callHook(c, [c] { c->onCreate(); });
  }
  return c;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
  const TypeRegistry& registry = TypeRegistry::shared();
  for (const auto& c : m_components) {
    if (c->isDestroyed()) continue;
    // Looks up the component's dynamic type; a component whose class is not registered is passed
    // over.
    const TypeInfo* info = registry.find(std::type_index(typeid(*c)));
    if (info && registry.derivesFrom(info->name(), typeName)) return c.get();
  }
  return nullptr;
}

void SceneObject::removeComponent(Component* component) {
  auto it = std::find_if(m_components.begin(), m_components.end(),
                         [&](const auto& p) { return p.get() == component; });
  if (it == m_components.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);  // deleted after the list is consistent
  m_components.erase(it);
}

// The contents are marked without being scheduled, because they are deleted with this object.
// Indexes are used since the lists may grow while hooks run.
void SceneObject::onDestroyRequested() {
  auto& world = detail::World::get();
  for (std::size_t i = 0; i < m_components.size(); ++i) world.markDestroyed(m_components[i].get(), false);
  for (std::size_t i = 0; i < m_children.size(); ++i) world.markDestroyed(m_children[i].get(), false);
}

void SceneObject::releaseDestroyed() {
  if (m_parent) {
    std::unique_ptr<SceneObject> self = takeOut(m_parent->m_children, this);
    // Without this return the code below would read m_scene from a deleted object.
    return;  // deleted here
  }
  if (m_scene) {
    std::unique_ptr<SceneObject> self = takeOut(m_scene->m_roots, this);
  }
}

}  // namespace platform
