// ObjectTemplate: an asset that scene objects are made from (SceneData.h has the JSON form).
// instantiate() makes all objects and components before it returns, components in template
// order, each made and given its creation call before the next. instantiateAsync() does the same in phase 2
// of the next frame and reports through an AsyncOperation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/CompletionHandlers.h"
#include "platform/core/SceneData.h"
#include "platform/routine/AsyncOperation.h"

namespace platform {

class SceneObject;
class InstantiateOperation;

class ObjectTemplate : public Asset {
 public:
  ObjectTemplate(std::string name, std::vector<ObjectData> objects, std::shared_ptr<AssetResolver> assets = nullptr);

  // From JSON text; throws JsonError.
  static std::unique_ptr<ObjectTemplate> fromJson(std::string name, std::string_view json,
                                                  std::shared_ptr<AssetResolver> assets = nullptr);
  // From a data file (its name without extension becomes the template's name); throws
  // FileError / JsonError.
  static std::unique_ptr<ObjectTemplate> load(const std::string& path, std::shared_ptr<AssetResolver> assets = nullptr);

  // Makes the objects (under `parent`, or as roots of the active scene) and returns the first
  // root; null when the template holds no object.
  SceneObject* instantiate(SceneObject* parent = nullptr) const;
  // All roots made.
  std::vector<SceneObject*> instantiateAll(SceneObject* parent = nullptr) const;
  // Instantiates in phase 2 of the next frame.
  std::shared_ptr<InstantiateOperation> instantiateAsync(SceneObject* parent = nullptr) const;

  const std::vector<ObjectData>& objects() const { return m_objects; }

 private:
  std::vector<ObjectData> m_objects;
  std::shared_ptr<AssetResolver> m_assets;
};

class InstantiateOperation : public AsyncOperation {
 public:
  bool isDone() const override { return m_done; }
  // The first root made (null before done, or when the template was gone or empty).
  SceneObject* result() const;
  const std::vector<SceneObject*>& results() const { return m_results; }
  // Runs `handler` when done (at once when already done); handlers run in the order added.
  void onCompleted(std::function<void(InstantiateOperation&)> handler);

  // Internal: called by ObjectTemplate.
  void finish(std::vector<SceneObject*> results);

 private:
  bool m_done = false;
  std::vector<SceneObject*> m_results;
  CompletionHandlers<InstantiateOperation> m_handlers;
};

}  // namespace platform
