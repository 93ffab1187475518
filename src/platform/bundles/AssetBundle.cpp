/*
 * Loads bundles, decodes their assets on demand and decides how long both live. Contents are
 * opened on the caller's thread or in a posted job, then adoptContents() enters the bundle in a
 * frame-thread registry. Freshly decoded assets, from loadAsset() or from an operation, pass
 * through adopt(), which makes the engine object and caches it under a key of path and type.
 * Unloading parks the bundle in a second list until releaseDestroyed(), and assets meant to
 * survive move to an orphan list. The jobs work on contents alone and leave registry and caches to
 * the frame thread.
 */
#include "platform/bundles/AssetBundle.h"

#include <algorithm>

#include "platform/bundles/AssetPath.h"
#include "platform/bundles/BundleAssets.h"
#include "platform/bundles/BundleSceneSource.h"
#include "platform/bundles/ClaimableJob.h"
#include "platform/bundles/Material.h"
#include "platform/core/Application.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Texture.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

using ContentsJob = detail::ClaimableJob<std::shared_ptr<const detail::BundleContents>>;
using AssetJob = detail::ClaimableJob<detail::DecodedAsset>;

// Frame-thread state of the library: the loaded bundles (oldest first), bundles destroyed
// this frame and waiting for their removal, and assets that outlived their bundle.
struct Registry {
  std::vector<std::shared_ptr<AssetBundle>> loaded;
  std::vector<std::shared_ptr<AssetBundle>> destroyed;
  std::vector<std::shared_ptr<Object>> orphans;
  // Id of the handler added last, kept so it can be removed before the next one is added.
  std::size_t unloadUnusedHandler = 0;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

// An asset nothing but its owner refers to: no Ref handle and no shared holder.
bool unused(const std::shared_ptr<Object>& asset) { return asset.use_count() == 1 && asset->refCount() == 0; }

std::size_t dropUnusedOrphans() {
  auto& orphans = registry().orphans;
  const auto before = orphans.size();
  // The list still owns the asset while destroy() runs; the erase then drops the last shared
  // reference.
  std::erase_if(orphans, [](const std::shared_ptr<Object>& asset) {
    if (!unused(asset)) return false;
    Object::destroy(asset.get());
    return true;
  });
  return before - orphans.size();
}

std::shared_ptr<Object> makeAsset(detail::DecodedAsset&& decoded, const Ref<AssetBundle>& bundle) {
  // The kind selects which alternative of `data` is read, so the two must agree: std::get throws
  // on a mismatch. Payloads are moved out, which leaves `decoded` spent.
  switch (decoded.kind) {
    case AssetKind::Text:
      return std::make_shared<TextAsset>(decoded.name, std::move(std::get<std::string>(decoded.data)));
    case AssetKind::Texture: {
      auto& image = std::get<ImageData>(decoded.data);
      return std::make_shared<Texture>(decoded.name, image.width, image.height, std::move(image.rgba));
    }
    case AssetKind::Material:
      return std::make_shared<Material>(decoded.name, std::move(std::get<MaterialData>(decoded.data)));
    case AssetKind::ObjectTemplate:
      return std::make_shared<ObjectTemplate>(decoded.name, std::move(std::get<std::vector<ObjectData>>(decoded.data)),
                                              std::make_shared<detail::BundleAssetResolver>(bundle));
    // Scenes are not objects; callers must expect null here.
    case AssetKind::Scene: return nullptr;
  }
  return nullptr;
}

// Removes `bundle` from the loaded list; the caller keeps it alive.
std::shared_ptr<AssetBundle> takeLoaded(const AssetBundle* bundle) {
  auto& loaded = registry().loaded;
  const auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& b) { return b.get() == bundle; });
  if (it == loaded.end()) return nullptr;
  // Moved out before the erase, so a bundle whose own method is running is not deleted under it.
  auto taken = std::move(*it);
  loaded.erase(it);
  return taken;
}

}  // namespace
}  // namespace platform

namespace platform {

// ---- AssetBundle: loading -----------------------------------------------------------------

AssetBundle::AssetBundle(Passkey, std::shared_ptr<const detail::BundleContents> contents)
    : Object(std::filesystem::path(contents->source->describe()).filename().string()),
      m_contents(std::move(contents)),
      m_sourceName(m_contents->source->describe()) {}

AssetBundle::~AssetBundle() = default;

void AssetBundle::installUnloadUnusedHandler() {
  // Removed and added again, so an engine reset (which drops the handlers) cannot leave the
  // bundles' caches out of Application::unloadUnusedAssets.
  auto& reg = registry();
  Application::removeUnloadUnusedHandler(reg.unloadUnusedHandler);
  // One handler serves every bundle, because it walks the lists when called and captures nothing.
  reg.unloadUnusedHandler = Application::addUnloadUnusedHandler([] {
    for (const auto& bundle : registry().loaded) bundle->dropUnused();
    dropUnusedOrphans();
  });
}

AssetBundle* AssetBundle::adoptContents(std::shared_ptr<const detail::BundleContents> contents) {
  auto bundle = std::make_shared<AssetBundle>(Passkey{}, std::move(contents));
  AssetBundle* raw = bundle.get();
  // The registry takes over the owning reference; callers get a plain pointer that does not keep
  // the bundle alive.
  registry().loaded.push_back(std::move(bundle));
  installUnloadUnusedHandler();
  detail::BundleSceneSource::install();
  return raw;
}

AssetBundle* AssetBundle::loadFromFile(const std::filesystem::path& path) {
  // Opening comes first, so a file that fails throws before the registry has changed.
  return adoptContents(detail::openBundle(std::make_shared<FileBundleSource>(path)));
}

AssetBundle* AssetBundle::loadFromMemory(std::vector<std::uint8_t> bytes) {
  return adoptContents(detail::openBundle(std::make_shared<MemoryBundleSource>(std::move(bytes))));
}

AssetBundle* AssetBundle::loadFromMemory(std::span<const std::byte> bytes) {
  return adoptContents(detail::openBundle(std::make_shared<MemoryBundleSource>(bytes)));
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundle::loadFromFileAsync(std::filesystem::path path) {
  // The job only opens and checks. Registering the bundle waits for the operation's take(), since
  // the registry has no lock.
  auto job = std::make_shared<ContentsJob>(
      [path = std::move(path)] { return detail::openBundle(std::make_shared<FileBundleSource>(path)); });
  job->post();
  return std::make_shared<AssetBundleLoadOperation>(std::move(job));
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundle::loadFromMemoryAsync(std::vector<std::uint8_t> bytes) {
  auto source = std::make_shared<MemoryBundleSource>(std::move(bytes));
  auto job = std::make_shared<ContentsJob>([source] { return detail::openBundle(source); });
  job->post();
  return std::make_shared<AssetBundleLoadOperation>(std::move(job));
}

std::vector<AssetBundle*> AssetBundle::loadedBundles() {
  std::vector<AssetBundle*> bundles;
  // A bundle can be marked destroyed while it is still in the list, so the flag is checked too.
  for (const auto& bundle : registry().loaded)
    if (!bundle->isDestroyed()) bundles.push_back(bundle.get());
  return bundles;
}

// ---- AssetBundle: assets ------------------------------------------------------------------

bool AssetBundle::contains(std::string_view path) const {
  // Contents are null once unloaded, and then every path reads as not contained.
  return m_contents && m_contents->toc.find(path) != nullptr;
}

std::optional<AssetKind> AssetBundle::kindOf(std::string_view path) const {
  const TocEntry* entry = m_contents ? m_contents->toc.find(path) : nullptr;
  return entry ? std::optional(entry->kind) : std::nullopt;
}

std::vector<std::string> AssetBundle::allAssetNames() const {
  std::vector<std::string> names;
  if (!m_contents) return names;
  for (const TocEntry& entry : m_contents->toc.entries)
    if (entry.kind != AssetKind::Scene) names.push_back(entry.path);
  return names;
}

std::vector<std::string> AssetBundle::allScenePaths() const {
  std::vector<std::string> paths;
  if (!m_contents) return paths;
  for (const TocEntry& entry : m_contents->toc.entries)
    if (entry.kind == AssetKind::Scene) paths.push_back(entry.path);
  return paths;
}

// A copy made at construction, so it still answers after the contents are gone.
const std::string& AssetBundle::sourceName() const { return m_sourceName; }

Object* AssetBundle::cached(const std::string& key) const {
  const auto it = m_assets.find(key);
  return it == m_assets.end() ? nullptr : it->second.get();
}

Object* AssetBundle::adopt(const std::string& key, std::type_index type, detail::DecodedAsset&& decoded) {
  // Two asynchronous loads of one asset can both decode it. The first one taken makes the object;
  // the second gets that same object and its own decoded data is dropped.
  if (Object* existing = cached(key)) return existing;
  if (type == typeid(Sprite)) {
    // A sprite shares the bundle's texture object of the same path, made here if need be.
    const std::string textureKey = key.substr(0, key.size() - std::string_view("#sprite").size());
    // For the key "ui/icon.png#sprite", 18 characters, cutting the 7 of "#sprite" leaves
    // "ui/icon.png", the key under which a plain texture load caches.
    std::shared_ptr<Object>& texture = m_assets[textureKey];
    // Passes a copy, so `decoded` stays intact for the name read on the next line.
    if (!texture) texture = makeAsset(detail::DecodedAsset(decoded), Ref<AssetBundle>(this));
    auto sprite = std::make_shared<Sprite>(decoded.name, std::static_pointer_cast<Texture>(texture));
    return (m_assets[key] = std::move(sprite)).get();
  }
  auto asset = makeAsset(std::move(decoded), Ref<AssetBundle>(this));
  // Nothing is cached when no object could be made.
  if (!asset) return nullptr;
  return (m_assets[key] = std::move(asset)).get();
}

Object* AssetBundle::loadAsset(std::string_view path, std::type_index type) {
  if (!m_contents || isDestroyed()) return nullptr;
  const TocEntry* entry = m_contents->toc.find(path);
  // Checked before decoding, so a request for the wrong type costs no read.
  if (entry == nullptr || !detail::kindServes(entry->kind, type)) return nullptr;
  const std::string key = detail::assetKey(path, type);
  if (Object* existing = cached(key)) return existing;
  if (type == typeid(Sprite)) {
    // The texture may be loaded already: no second decode.
    const std::string textureKey = detail::assetKey(path, typeid(Texture));
    if (auto it = m_assets.find(textureKey); it != m_assets.end()) {
      auto sprite = std::make_shared<Sprite>(it->second->name(), std::static_pointer_cast<Texture>(it->second));
      return (m_assets[key] = std::move(sprite)).get();
    }
  }
  try {
    // A decode that throws leaves no cache entry, so a later call tries again.
    return adopt(key, type, detail::decodeAsset(*m_contents, *entry));
  } catch (const std::exception& error) {
    Log::write(LogLevel::Error, std::string("Asset load failed: ") + error.what());
    return nullptr;
  }
}

std::shared_ptr<AssetLoadOperation> AssetBundle::loadAssetAsync(std::string_view path, std::type_index type) {
  const TocEntry* entry = (m_contents && !isDestroyed()) ? m_contents->toc.find(path) : nullptr;
  const std::string key = detail::assetKey(path, type);
  if (entry == nullptr || !detail::kindServes(entry->kind, type)) {
    // An operation without a job counts as done and taken from the start, so the caller sees this
    // error through the same interface as a late one.
    return std::make_shared<AssetLoadOperation>(Ref<AssetBundle>(this), key, type, nullptr, nullptr,
                                                "no asset \"" + std::string(path) + "\" of that type in " + m_sourceName);
  }
  if (Object* existing = cached(key))
    return std::make_shared<AssetLoadOperation>(Ref<AssetBundle>(this), key, type, nullptr, Ref<Object>(existing), "");
  // `entry` points into the table inside the contents. Capturing the shared pointer keeps that
  // table alive even if the bundle is unloaded while the job runs.
  auto job = std::make_shared<AssetJob>([contents = m_contents, entry] { return detail::decodeAsset(*contents, *entry); });
  job->post();
  return std::make_shared<AssetLoadOperation>(Ref<AssetBundle>(this), key, type, std::move(job), nullptr, "");
}

std::size_t AssetBundle::dropUnused() {
  const auto before = m_assets.size();
  // A sprite holds its texture: drop sprites first so their textures can go in the same pass.
  for (int pass = 0; pass < 2; ++pass) {
    // Take a sprite and its texture that only the cache holds. The texture may be visited first,
    // with a use count of 2 (cache and sprite), and stays; once the sprite is erased the count is
    // 1, and the second pass drops it.
    std::erase_if(m_assets, [](const auto& item) {
      if (!unused(item.second)) return false;
      Object::destroy(item.second.get());
      return true;
    });
  }
  return before - m_assets.size();
}

// ---- AssetBundle: unloading ---------------------------------------------------------------

bool AssetBundle::unloadAsset(Object* asset) {
  if (asset == nullptr) return false;
  for (const auto& bundle : registry().loaded) {
    for (auto it = bundle->m_assets.begin(); it != bundle->m_assets.end(); ++it) {
      if (it->second.get() != asset) continue;
      // Held here so the asset outlives its cache entry until destroy() has run. The erase
      // invalidates `it`, so the loop must be left right after.
      auto held = std::move(it->second);
      bundle->m_assets.erase(it);
      Object::destroy(asset);
      return true;
    }
  }
  // Assets that survived their bundle are in no cache any more, so the orphans are searched last.
  auto& orphans = registry().orphans;
  const auto it = std::find_if(orphans.begin(), orphans.end(), [&](const auto& o) { return o.get() == asset; });
  if (it == orphans.end()) return false;
  auto held = std::move(*it);
  orphans.erase(it);
  Object::destroy(asset);
  return true;
}

void AssetBundle::unloadAll(bool unloadAllLoadedObjects) {
  const auto bundles = registry().loaded;  // unload() edits the list
  for (const auto& bundle : bundles) bundle->unload(unloadAllLoadedObjects);
}

void AssetBundle::release(bool unloadAllLoadedObjects) {
  // Null contents mark a bundle that was already released, which makes a second call do nothing.
  if (!m_contents) return;
  auto assets = std::move(m_assets);
  // A moved-from map has no guaranteed state, so it is emptied explicitly; lookups during the
  // destruction below then find nothing.
  m_assets.clear();
  if (unloadAllLoadedObjects) {
    for (auto& [key, asset] : assets) Object::destroy(asset.get());
  } else {
    for (auto& [key, asset] : assets) registry().orphans.push_back(std::move(asset));
    // Orphans rely on this handler to be swept, and a reset since the load may have dropped it.
    installUnloadUnusedHandler();
  }
  m_contents.reset();  // closes the file
  // The owning reference changes lists, which keeps this object alive until releaseDestroyed().
  if (auto self = takeLoaded(this)) registry().destroyed.push_back(std::move(self));
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
  if (isDestroyed()) return;
  // Must come before destroy(): that leads to onDestroyRequested(), whose release(false) would
  // turn the assets into orphans even for unload(true). In this order it finds the contents gone
  // and returns.
  release(unloadAllLoadedObjects);
  Object::destroy(this);
}

void AssetBundle::onDestroyRequested() {
  Object::onDestroyRequested();
  release(false);  // destroyed directly: its assets stay, as with unload(false)
}

void AssetBundle::releaseDestroyed() {
  auto& destroyed = registry().destroyed;
  const auto it = std::find_if(destroyed.begin(), destroyed.end(), [&](const auto& b) { return b.get() == this; });
  // Only a bundle that release() has parked is let go here.
  if (it == destroyed.end()) return;
  auto self = std::move(*it);
  destroyed.erase(it);
  // `self` deletes this bundle when it goes out of scope; nothing touches members after.
}

// ---- AssetBundleLoadOperation ---------------------------------------------------------------

AssetBundleLoadOperation::AssetBundleLoadOperation(std::shared_ptr<ContentsJob> job) : m_job(std::move(job)) {}

bool AssetBundleLoadOperation::isDone() const { return m_job->isDone(); }

// Registers the bundle at the first call to bundle() or error(), not when the job finishes. The
// loaded list therefore follows the order of taking: start A then B, ask B first, and B counts as
// older.
void AssetBundleLoadOperation::take() {
  if (m_taken) return;
  m_job->complete();
  // Set before value() can throw, so a failed load keeps its error and is not attempted again.
  m_taken = true;
  try {
    m_bundle = Ref<AssetBundle>(AssetBundle::adoptContents(m_job->value()));
  } catch (const std::exception& error) {
    m_error = error.what();
  }
}

AssetBundle* AssetBundleLoadOperation::bundle() {
  take();
  // The handle reads null once the bundle has been destroyed.
  return m_bundle.get();
}

const std::string& AssetBundleLoadOperation::error() {
  take();
  return m_error;
}

// ---- AssetLoadOperation -------------------------------------------------------------------

AssetLoadOperation::AssetLoadOperation(Ref<AssetBundle> bundle, std::string key, std::type_index type,
                                       std::shared_ptr<AssetJob> job, Ref<Object> ready, std::string error)
    : m_bundle(std::move(bundle)),
      m_key(std::move(key)),
      m_type(type),
      m_job(std::move(job)),
      m_taken(m_job == nullptr),
      m_asset(std::move(ready)),
      m_error(std::move(error)) {}

// No job means the answer was known when the operation was made.
bool AssetLoadOperation::isDone() const { return m_job == nullptr || m_job->isDone(); }

void AssetLoadOperation::take() {
  if (m_taken) return;
  m_job->complete();
  m_taken = true;
  AssetBundle* bundle = m_bundle.get();
  // Both checks are needed: the handle may read absent, or the bundle may still be there with its
  // contents already released.
  if (bundle == nullptr || bundle->contents() == nullptr) {
    m_error = "the bundle was unloaded before the asset was taken";
    return;
  }
  try {
    // The move empties the job's result, so this may run only once, which m_taken ensures. The
    // object can be one that another load cached in the meantime.
    m_asset = Ref<Object>(bundle->adopt(m_key, m_type, std::move(m_job->value())));
  } catch (const std::exception& error) {
    m_error = error.what();
    Log::write(LogLevel::Error, "Asset load failed: " + m_error);
  }
}

Object* AssetLoadOperation::asset() {
  take();
  // Read through the handle at each call, so an asset unloaded after it was taken gives null.
  return m_asset.get();
}

const std::string& AssetLoadOperation::error() {
  take();
  return m_error;
}

}  // namespace platform
