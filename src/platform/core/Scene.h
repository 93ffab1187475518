// Scenes and their loading.
//
//   Scene               a loaded scene: name, path, root objects
//   SceneSource         where scene data comes from: tryLoad(path) (the app package's JSON
//                       scene files first; asset bundles add theirs)
//   PackageSceneSource  reads "<package assets>/<path>" (or "<path>.json")
//   SceneManager        loadScene / loadSceneAsync (replacing the open scenes; objects kept
//                       across scene loads survive), the active scene, the persistent scene
//   SceneLoadOperation  what loadSceneAsync returns; completion handlers run in the order added
//
// Before the first load there is an empty active scene "Untitled". Unloaded objects are marked
// destroyed at once (onDestroy runs) and removed at the end of the frame. Frame thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CompletionHandlers.h"
#include "platform/core/SceneData.h"
#include "platform/routine/AsyncOperation.h"

namespace platform {

class SceneObject;
namespace detail {
class World;
}

class Scene {
 public:
  Scene(std::string name, std::string path);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_name; }
  const std::string& path() const { return m_path; }
  // Unique per load.
  int handle() const { return m_handle; }
  // False once the scene was replaced by a load.
  bool isLoaded() const { return m_loaded; }
  std::vector<SceneObject*> rootObjects() const;
  std::size_t rootCount() const { return m_roots.size(); }

 private:
  friend class SceneObject;
  friend class detail::World;
  friend class SceneManager;
  std::string m_name;
  std::string m_path;
  int m_handle;
  bool m_loaded = true;
  std::vector<std::unique_ptr<SceneObject>> m_roots;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // The data of the scene at `path`, or null when this source does not have it. Throws
  // (JsonError, ...) when it has it but cannot read it.
  virtual std::unique_ptr<SceneData> tryLoad(std::string_view path) = 0;
};

class PackageSceneSource : public SceneSource {
 public:
  std::unique_ptr<SceneData> tryLoad(std::string_view path) override;
};

class SceneLoadOperation : public AsyncOperation {
 public:
  bool isDone() const override { return m_done; }
  // True when the scene was found and loaded.
  bool succeeded() const { return m_succeeded; }
  Scene* scene() const { return m_scene; }
  const std::string& path() const { return m_path; }
  // Runs `handler` when done (at once when already done); handlers run in the order added.
  void onCompleted(std::function<void(SceneLoadOperation&)> handler);

  // Internal.
  explicit SceneLoadOperation(std::string path) : m_path(std::move(path)) {}
  void finish(bool succeeded, Scene* scene);

 private:
  std::string m_path;
  bool m_done = false;
  bool m_succeeded = false;
  Scene* m_scene = nullptr;
  CompletionHandlers<SceneLoadOperation> m_handlers;
};

class SceneManager {
 public:
  // Loads the scene at `path` now, replacing the open scenes. False (and an error line) when
  // no source has it or its data cannot be read; the open scenes then stay.
  static bool loadScene(std::string_view path);
  // Loads in phase 2 of the next frame.
  static std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view path);

  static Scene* activeScene();
  // Where objects kept across scene loads live.
  static Scene* persistentScene();
  // Open scenes (not counting the persistent one).
  static std::size_t sceneCount();
  static Scene* sceneAt(std::size_t index);

  // Sources are asked newest first; the package source is always there, asked last.
  static void addSource(std::shared_ptr<SceneSource> source);
  static void removeSource(const std::shared_ptr<SceneSource>& source);

  // Called after every successful load with the new scene.
  using LoadedHandler = std::function<void(Scene&)>;
  static std::size_t addSceneLoadedHandler(LoadedHandler handler);
  static void removeSceneLoadedHandler(std::size_t id);
};

}  // namespace platform
