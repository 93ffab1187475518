// Loaded asset bundles and what they hand out.
//
//   AssetBundle               a bundle file (or bytes) opened for loading: its table of contents is
//                             checked at load, assets are read and decoded when asked for
//   AssetBundleLoadOperation  an asynchronous bundle load (read and check on a pool thread)
//   AssetLoadOperation        an asynchronous asset load (read and decode on a pool thread)
//
// Assets are engine objects (TextAsset, Texture or Sprite, Material, ObjectTemplate) cached per
// bundle: loading a path twice gives the same object until it is unloaded. Scenes of loaded
// bundles load by path through SceneManager. Paths compare case-insensitively (AssetPath.h).
// Taking the result of a pending asynchronous load completes it at once on the caller's
// thread. Everything except the operations' isDone() is frame-thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/bundles/BundleError.h"
#include "platform/bundles/BundleFormat.h"
#include "platform/core/Object.h"
#include "platform/routine/AsyncOperation.h"

namespace platform {

class AssetBundle;

namespace detail {
struct BundleContents;
struct DecodedAsset;
template <class T>
class ClaimableJob;
}  // namespace detail

class AssetBundleLoadOperation final : public AsyncOperation {
 public:
  bool isDone() const override;
  // The loaded bundle, or null when the load failed (error() says why) or the bundle has been
  // unloaded since. Completes a pending load at once.
  AssetBundle* bundle();
  // Why the load failed; empty on success. Completes a pending load at once.
  const std::string& error();

  // Internal: made by AssetBundle.
  explicit AssetBundleLoadOperation(std::shared_ptr<detail::ClaimableJob<std::shared_ptr<const detail::BundleContents>>> job);

 private:
  void take();
  std::shared_ptr<detail::ClaimableJob<std::shared_ptr<const detail::BundleContents>>> m_job;
  bool m_taken = false;
  Ref<AssetBundle> m_bundle;
  std::string m_error;
};

class AssetLoadOperation final : public AsyncOperation {
 public:
  bool isDone() const override;
  // The asset, or null (no such asset, undecodable, or its bundle unloaded meanwhile).
  // Completes a pending load at once.
  Object* asset();
  template <class T>
  T* asset() {
    return dynamic_cast<T*>(asset());
  }
  // Why there is no asset; empty on success. Completes a pending load at once.
  const std::string& error();

  // Internal: made by AssetBundle.
  AssetLoadOperation(Ref<AssetBundle> bundle, std::string key, std::type_index type,
                     std::shared_ptr<detail::ClaimableJob<detail::DecodedAsset>> job, Ref<Object> ready,
                     std::string error);

 private:
  void take();
  Ref<AssetBundle> m_bundle;
  std::string m_key;
  std::type_index m_type;
  std::shared_ptr<detail::ClaimableJob<detail::DecodedAsset>> m_job;
  bool m_taken = false;
  Ref<Object> m_asset;
  std::string m_error;
};

class AssetBundle final : public Object {
 public:
  // Opens and checks a bundle file; throws BundleError (unreadable, malformed).
  static AssetBundle* loadFromFile(const std::filesystem::path& path);
  // The same from bytes in memory (a copy read from the app package, a download).
  static AssetBundle* loadFromMemory(std::vector<std::uint8_t> bytes);
  static AssetBundle* loadFromMemory(std::span<const std::byte> bytes);
  // Opens and checks on a pool thread.
  static std::shared_ptr<AssetBundleLoadOperation> loadFromFileAsync(std::filesystem::path path);
  static std::shared_ptr<AssetBundleLoadOperation> loadFromMemoryAsync(std::vector<std::uint8_t> bytes);

  // Every bundle loaded and not unloaded, oldest first.
  static std::vector<AssetBundle*> loadedBundles();
  // Unloads one asset loaded from any bundle (or orphaned by unload(false)): destroyed, so
  // its handles read absent, and dropped from the cache. False when no bundle holds it.
  static bool unloadAsset(Object* asset);
  // Unloads every loaded bundle.
  static void unloadAll(bool unloadAllLoadedObjects);

  // The asset at `path` as an object of `type` (Object/Asset: whatever the entry holds;
  // Sprite: a sprite of a texture entry), or null when the bundle has no such asset or it
  // does not decode (an error line is logged then). Scenes are not assets: they give null.
  Object* loadAsset(std::string_view path, std::type_index type = typeid(Object));
  template <class T>
  T* loadAsset(std::string_view path) {
    return dynamic_cast<T*>(loadAsset(path, typeid(T)));
  }
  // Reads and decodes on a pool thread; already loaded assets complete at once.
  std::shared_ptr<AssetLoadOperation> loadAssetAsync(std::string_view path, std::type_index type = typeid(Object));
  template <class T>
  std::shared_ptr<AssetLoadOperation> loadAssetAsync(std::string_view path) {
    return loadAssetAsync(path, typeid(T));
  }

  // True when the bundle has an entry (asset or scene) at `path`.
  bool contains(std::string_view path) const;
  std::optional<AssetKind> kindOf(std::string_view path) const;
  // Paths of the assets (every kind but scenes) and of the scenes, as the bundle writes them.
  std::vector<std::string> allAssetNames() const;
  std::vector<std::string> allScenePaths() const;
  // The file path, or "<memory>" (name() is the file name).
  const std::string& sourceName() const;

  // Unloads the bundle; with `unloadAllLoadedObjects` every asset loaded from it is destroyed
  // too (handles read absent), otherwise they stay usable until unloaded on their own or
  // found unused by Application::unloadUnusedAssets.
  void unload(bool unloadAllLoadedObjects);

  // Internal: use the load functions.
  struct Passkey {};
  AssetBundle(Passkey, std::shared_ptr<const detail::BundleContents> contents);
  ~AssetBundle() override;

  // Internal: the cached asset under `key`, or one made from `decoded` (and cached).
  Object* adopt(const std::string& key, std::type_index type, detail::DecodedAsset&& decoded);
  Object* cached(const std::string& key) const;
  const detail::BundleContents* contents() const { return m_contents.get(); }

 protected:
  void onDestroyRequested() override;
  void releaseDestroyed() override;

 private:
  friend class AssetBundleLoadOperation;
  static AssetBundle* adoptContents(std::shared_ptr<const detail::BundleContents> contents);
  static void installUnloadUnusedHandler();
  void release(bool unloadAllLoadedObjects);
  std::size_t dropUnused();

  std::shared_ptr<const detail::BundleContents> m_contents;  // null once unloaded
  std::string m_sourceName;
  // cache key (lower-cased path, plus "#sprite" for sprites of a texture) -> asset
  std::unordered_map<std::string, std::shared_ptr<Object>> m_assets;
};

}  // namespace platform
