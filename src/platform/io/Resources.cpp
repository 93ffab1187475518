#include "platform/io/Resources.h"

#include <filesystem>
#include <map>

#include "platform/core/ObjectTemplate.h"
#include "platform/core/Texture.h"
#include "platform/core/World.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/types/TypeRegistry.h"

namespace platform {

namespace {

using Key = std::pair<std::string, std::type_index>;

std::map<Key, std::shared_ptr<Object>>& cache() {
  static std::map<Key, std::shared_ptr<Object>> entries;
  return entries;
}

std::string leafName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// The first existing file of name + one of the extensions.
std::optional<std::filesystem::path> findFile(std::string_view name, std::initializer_list<const char*> extensions) {
  const std::filesystem::path base = AppFolders::resourcesFolder();
  for (const char* extension : extensions) {
    std::filesystem::path file = base / (std::string(name) + extension);
    if (Files::fileExists(file)) return file;
  }
  return std::nullopt;
}

std::shared_ptr<Object> loadTexture(std::string_view name) {
  auto file = findFile(name, {".png", ".jpg", ".jpeg"});
  if (!file) return nullptr;
  const Bytes bytes = Files::readAllBytes(*file);
  std::unique_ptr<Texture> texture = Texture::decode(leafName(name), bytes);
  if (!texture) {
    Log::write(LogLevel::Error, "Resource '" + std::string(name) + "' is not an image that can be read");
    return nullptr;
  }
  return std::shared_ptr<Object>(std::move(texture));
}

std::shared_ptr<Object> loadSettings(std::string_view name, const TypeInfo& info) {
  auto file = findFile(name, {".json"});
  if (!file) return nullptr;
  std::unique_ptr<Reflected> made = info.create();
  auto* asset = dynamic_cast<SettingsAsset*>(made.get());
  if (!asset) return nullptr;
  const boost::json::value value = parseJson(Files::readAllText(*file));
  const boost::json::value* fields = &value;
  if (const auto* object = value.if_object()) {
    if (object->contains("type") && object->contains("fields")) fields = object->if_contains("fields");
  }
  info.readFields(*asset, *fields);
  asset->setName(leafName(name));
  made.release();
  return std::shared_ptr<Object>(asset);
}

std::map<std::type_index, Resources::Loader>& loaders() {
  static std::map<std::type_index, Resources::Loader> all;
  return all;
}

std::shared_ptr<Object> loadFresh(std::string_view name, std::type_index type) {
  if (auto found = loaders().find(type); found != loaders().end()) return found->second(name);
  if (type == typeid(Texture)) return loadTexture(name);
  if (type == typeid(Sprite)) {
    auto texture = std::dynamic_pointer_cast<Texture>(Resources::share(Resources::load(name, typeid(Texture))));
    if (!texture) return nullptr;
    return std::make_shared<Sprite>(leafName(name), texture);
  }
  if (type == typeid(TextAsset) || type == typeid(Asset)) {
    auto file = findFile(name, {".txt", ".json", ".bytes", ""});
    if (!file) return nullptr;
    return std::make_shared<TextAsset>(leafName(name), Files::readAllText(*file));
  }
  if (type == typeid(ObjectTemplate)) {
    auto file = findFile(name, {".json"});
    if (!file) return nullptr;
    return std::shared_ptr<Object>(ObjectTemplate::fromJson(leafName(name), Files::readAllText(*file)));
  }
  if (const TypeInfo* info = TypeRegistry::shared().find(type)) return loadSettings(name, *info);
  return nullptr;
}

}  // namespace

Object* Resources::load(std::string_view name, std::type_index type) {
  if (!AppFolders::isContained(name)) return nullptr;
  auto& entries = cache();
  const Key key{std::string(name), type};
  auto it = entries.find(key);
  if (it != entries.end()) {
    if (!it->second->isDestroyed()) return it->second.get();
    entries.erase(it);
  }
  std::shared_ptr<Object> loaded;
  try {
    loaded = loadFresh(name, type);
  } catch (const std::exception& error) {
    Log::write(LogLevel::Error, "Resource '" + std::string(name) + "' could not be loaded: " + error.what());
    return nullptr;
  }
  if (!loaded) return nullptr;
  Object* raw = loaded.get();
  entries.emplace(key, std::move(loaded));
  return raw;
}

void Resources::addLoader(std::type_index type, Loader loader) { loaders()[type] = std::move(loader); }

std::shared_ptr<Object> Resources::share(const Object* asset) {
  if (!asset) return nullptr;
  for (const auto& [key, entry] : cache()) {
    if (entry.get() == asset) return entry;
  }
  return nullptr;
}

void Resources::unload(Object* asset) {
  if (!asset) return;
  auto& entries = cache();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->second.get() != asset) continue;
    std::shared_ptr<Object> keep = it->second;
    entries.erase(it);
    Object::destroy(keep.get());
    return;
  }
}

std::size_t Resources::unloadUnused() {
  auto& entries = cache();
  std::size_t dropped = 0;
  // A sprite holds its texture: freeing the sprite can free the texture on the next pass.
  for (bool again = true; again;) {
    again = false;
    for (auto it = entries.begin(); it != entries.end();) {
      const std::shared_ptr<Object>& entry = it->second;
      if (entry->isDestroyed() || (entry.use_count() == 1 && entry->refCount() == 0)) {
        it = entries.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

std::size_t Resources::dropDestroyed() {
  std::size_t dropped = 0;
  std::erase_if(cache(), [&](const auto& entry) {
    const bool gone = entry.second->isDestroyed();
    dropped += gone;
    return gone;
  });
  return dropped;
}

std::size_t Resources::loadedCount() { return cache().size(); }

void Resources::clear() { cache().clear(); }

namespace detail {
void resetResources() { Resources::clear(); }
}  // namespace detail

}  // namespace platform
