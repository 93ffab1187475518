/*
 * Finds scene data, replaces the open scenes with it and tells the registered handlers. The scene
 * lists, sources and handlers are kept in detail::World, which the SceneManager functions share.
 * loadScene() has the data parsed before it touches the open scenes, then closes them, activates
 * the new scene, builds its objects and calls the handlers. loadSceneAsync() posts that same call
 * to the frame thread and reports through its operation.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/core/MainThread.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
std::atomic<int> g_nextSceneHandle{1};

std::string sceneNameFromPath(std::string_view path) {
  return std::filesystem::path(std::string(path)).stem().string();
}
}  // namespace

Scene::Scene(std::string name, std::string path)
    : m_name(std::move(name)), m_path(std::move(path)), m_handle(g_nextSceneHandle.fetch_add(1)) {}

// Defined here because deleting the roots needs SceneObject to be a complete type.
Scene::~Scene() { m_roots.clear(); }

std::vector<SceneObject*> Scene::rootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(m_roots.size());
  for (const auto& r : m_roots) out.push_back(r.get());
  return out;
}

std::unique_ptr<SceneData> PackageSceneSource::tryLoad(std::string_view path) {
  // A path that fails this check counts as not found, so no file is looked up for it.
  if (!AppFolders::isContained(path)) return nullptr;
  const std::filesystem::path base = AppFolders::packageAssetsFolder();
  // The exact path wins over the one with the extension added: "levels/one" tries "levels/one",
  // then "levels/one.json".
  for (const std::string& candidate : {std::string(path), std::string(path) + ".json"}) {
    const std::filesystem::path file = base / candidate;
    if (!Files::fileExists(file)) continue;
    auto data = std::make_unique<SceneData>(SceneData::parse(Files::readAllText(file)));
    // Data without a name takes it from the requested path: "levels/one.json" gives "one".
    if (data->name.empty()) data->name = sceneNameFromPath(path);
    return data;
  }
  return nullptr;
}

void SceneLoadOperation::onCompleted(std::function<void(SceneLoadOperation&)> handler) {
  m_handlers.add(std::move(handler), *this, m_done);
}

void SceneLoadOperation::finish(bool succeeded, Scene* scene) {
  m_done = true;
  m_succeeded = succeeded;
  m_scene = scene;
  m_handlers.run(*this);
}

bool SceneManager::loadScene(std::string_view path) {
  auto& world = detail::World::get();
  std::unique_ptr<SceneData> data;
  try {
    // Walks backwards so the newest source answers first, and stops at the first data found. A
    // source that throws ends the whole load; the older sources and the package are not asked.
    for (auto it = world.sources.rbegin(); it != world.sources.rend() && !data; ++it) data = (*it)->tryLoad(path);
    if (!data) {
      PackageSceneSource package;
      data = package.tryLoad(path);
    }
  } catch (const std::exception& error) {
    Log::write(LogLevel::Error, "Scene '" + std::string(path) + "' could not be read: " + error.what());
    return false;
  }
  if (!data) {
    Log::write(LogLevel::Error, "Scene '" + std::string(path) + "' could not be loaded: no scene source has it");
    return false;
  }
  // Replace the open scenes: their objects are destroyed now, deleted at the end of the frame.
  for (auto& open : world.scenes) {
    open->m_loaded = false;
    // Indexing and re-reading the size keep the loop valid if a destroy hook appends a root and
    // the vector reallocates.
    for (std::size_t i = 0; i < open->m_roots.size(); ++i) world.markDestroyed(open->m_roots[i].get(), false);
    // Destroying the scene would delete its roots at once, so ownership moves to `closing` and the
    // marked objects stay allocated for now.
    world.closing.push_back(std::move(open));
  }
  world.scenes.clear();
  world.scenes.push_back(std::make_unique<Scene>(data->name.empty() ? sceneNameFromPath(path) : data->name,
                                                 std::string(path)));
  Scene* scene = world.scenes.back().get();
  // Must come before the templates below: instantiateAll() without a parent puts its roots in the
  // active scene.
  world.active = scene;
  for (const auto& name : data->templates) {
    const auto* shared = Resources::load<ObjectTemplate>(name);
    if (shared == nullptr) {
      Log::write(LogLevel::Error, "Scene '" + std::string(path) + "' names the template '" + name +
                                      "', which the resource folders do not hold");
      // A missing template is logged and skipped; the load goes on and still returns true.
      continue;
    }
    shared->instantiateAll();
  }
  buildObjects(data->objects, *scene, nullptr, data->assets.get());
  // Because of the copy, a handler added during this loop is first called on the next load, and
  // one removed during it is still called this time.
  auto handlers = world.loadedHandlers;  // a handler may add or remove handlers
  for (auto& [id, handler] : handlers) {
    try {
      handler(*scene);
    } catch (const std::exception& error) {
      Log::exception(error);
    }
  }
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view path) {
  auto op = std::make_shared<SceneLoadOperation>(std::string(path));
  // The closure shares ownership of the operation, so the caller may drop its pointer before the
  // load runs. A failed load also finishes the operation, with a null scene.
  MainThread::post([op] {
    const bool ok = loadScene(op->path());
    op->finish(ok, ok ? activeScene() : nullptr);
  });
  return op;
}

Scene* SceneManager::activeScene() { return detail::World::get().activeScene(); }

Scene* SceneManager::persistentScene() { return detail::World::get().persistentScene(); }

std::size_t SceneManager::sceneCount() {
  detail::World::get().activeScene();
  return detail::World::get().scenes.size();
}

Scene* SceneManager::sceneAt(std::size_t index) {
  auto& scenes = detail::World::get().scenes;
  return index < scenes.size() ? scenes[index].get() : nullptr;
}

void SceneManager::addSource(std::shared_ptr<SceneSource> source) {
  if (source) detail::World::get().sources.push_back(std::move(source));
}

void SceneManager::removeSource(const std::shared_ptr<SceneSource>& source) {
  // Compares by pointer and erases each match, so a source added twice is gone after one call.
  std::erase(detail::World::get().sources, source);
}

std::size_t SceneManager::addSceneLoadedHandler(LoadedHandler handler) {
  auto& world = detail::World::get();
  // Ids come from a counter, not from positions, so they stay valid when other handlers are
  // removed.
  const std::size_t id = world.nextHandlerId++;
  world.loadedHandlers.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::removeSceneLoadedHandler(std::size_t id) {
  std::erase_if(detail::World::get().loadedHandlers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform
