/*
 * Turns parsed object data into live scene objects, at once or through work posted to the frame
 * thread. The load functions feed fromJson(), and each way of instantiating ends in
 * instantiateAll(), which picks the scene and calls buildObjects(). The asynchronous form passes
 * the roots to an InstantiateOperation, which stores them and runs its handlers.
 */
#include "platform/core/ObjectTemplate.h"

#include <filesystem>

#include "platform/core/MainThread.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"

namespace platform {

ObjectTemplate::ObjectTemplate(std::string name, std::vector<ObjectData> objects, std::shared_ptr<AssetResolver> assets)
    : Asset(std::move(name)), m_objects(std::move(objects)), m_assets(std::move(assets)) {}

std::unique_ptr<ObjectTemplate> ObjectTemplate::fromJson(std::string name, std::string_view json,
                                                         std::shared_ptr<AssetResolver> assets) {
  // Only the object list is kept; a name inside the JSON does not replace the `name` argument.
  SceneData data = SceneData::parse(json);
  return std::make_unique<ObjectTemplate>(std::move(name), std::move(data.objects), std::move(assets));
}

std::unique_ptr<ObjectTemplate> ObjectTemplate::load(const std::string& path, std::shared_ptr<AssetResolver> assets) {
  // stem() drops the folders and the last extension only: "ui/Popup.v2.json" gives "Popup.v2".
  return fromJson(std::filesystem::path(path).stem().string(), Files::readAllText(path), std::move(assets));
}

std::vector<SceneObject*> ObjectTemplate::instantiateAll(SceneObject* parent) const {
  if (isDestroyed()) return {};
  Scene* scene = parent ? parent->scene() : SceneManager::activeScene();
  // A parent that is in no scene falls back to the active one.
  if (!scene) scene = SceneManager::activeScene();
  // Copy what the build reads: an onCreate() may unload this template.
  const std::vector<ObjectData> objects = m_objects;
  const std::shared_ptr<AssetResolver> assets = m_assets;
  return buildObjects(objects, *scene, parent, assets.get());
}

SceneObject* ObjectTemplate::instantiate(SceneObject* parent) const {
  std::vector<SceneObject*> roots = instantiateAll(parent);
  return roots.empty() ? nullptr : roots.front();
}

std::shared_ptr<InstantiateOperation> ObjectTemplate::instantiateAsync(SceneObject* parent) const {
  auto op = std::make_shared<InstantiateOperation>();
  Ref<const ObjectTemplate> self(this);
  Ref<SceneObject> under(parent);
  // An empty `under` cannot tell "no parent asked for" from "parent destroyed while waiting".
  // Without this flag the second case would create roots in the active scene; with it the
  // operation finishes with no results.
  const bool hasParent = parent != nullptr;
  MainThread::post([op, self, under, hasParent] {
    if (!self || (hasParent && !under)) {
      op->finish({});
      return;
    }
    op->finish(self->instantiateAll(under.get()));
  });
  return op;
}

SceneObject* InstantiateOperation::result() const { return m_results.empty() ? nullptr : m_results.front(); }

void InstantiateOperation::onCompleted(std::function<void(InstantiateOperation&)> handler) {
  m_handlers.add(std::move(handler), *this, m_done);
}

void InstantiateOperation::finish(std::vector<SceneObject*> results) {
  m_results = std::move(results);
  // Results and flag are set before the handlers run, so a handler already sees the final state.
  m_done = true;
  m_handlers.run(*this);
}

}  // namespace platform
