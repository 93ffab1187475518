#include "hotfix/LoadEventArgs.h"

#include <typeindex>

#include "framework/ReferencePool.h"

namespace Vexil::Resources {
namespace {

// The hash of the class's type identity, folded to 32 bits.
template <class T>
int eventIdOf() {
  const std::size_t hash = std::type_index(typeid(T)).hash_code();
  return static_cast<int>(static_cast<std::uint32_t>(hash ^ (hash >> 32)));
}

bool endsWith(const OptionalText& text, std::string_view suffix) {
  return text && text->size() >= suffix.size() &&
         text->compare(text->size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

const int LoadAssetBundleFailureEventArgs::EventId = eventIdOf<LoadAssetBundleFailureEventArgs>();
const int LoadAssetBundleSuccessEventArgs::EventId = eventIdOf<LoadAssetBundleSuccessEventArgs>();
const int LoadAssetFailureEventArgs::EventId = eventIdOf<LoadAssetFailureEventArgs>();
const int LoadAssetSuccessEventArgs::EventId = eventIdOf<LoadAssetSuccessEventArgs>();
const int LoadPrefabFailureEventArgs::EventId = eventIdOf<LoadPrefabFailureEventArgs>();
const int LoadPrefabSuccessEventArgs::EventId = eventIdOf<LoadPrefabSuccessEventArgs>();

std::unique_ptr<LoadAssetBundleFailureEventArgs> LoadAssetBundleFailureEventArgs::Create(OptionalText abName,
                                                                                         OptionalText /*name*/) {
  auto e = ReferencePool::Take<LoadAssetBundleFailureEventArgs>();
  e->ABName = std::move(abName);
  return e;
}

void LoadAssetBundleFailureEventArgs::Clear() { ABName.reset(); }

std::unique_ptr<LoadAssetBundleSuccessEventArgs> LoadAssetBundleSuccessEventArgs::Create(
    OptionalText abName, platform::AssetBundle* bundle) {
  auto e = ReferencePool::Take<LoadAssetBundleSuccessEventArgs>();
  e->Bundle = platform::Ref<platform::AssetBundle>(bundle);
  e->ABName = std::move(abName);
  return e;
}

void LoadAssetBundleSuccessEventArgs::Clear() {
  Bundle.reset();
  ABName.reset();
}

std::unique_ptr<LoadAssetFailureEventArgs> LoadAssetFailureEventArgs::Create(OptionalText abName, OptionalText name) {
  auto e = ReferencePool::Take<LoadAssetFailureEventArgs>();
  e->Name = std::move(name);
  e->ABName = std::move(abName);
  return e;
}

void LoadAssetFailureEventArgs::Clear() {
  Name.reset();
  ABName.reset();
}

std::unique_ptr<LoadAssetSuccessEventArgs> LoadAssetSuccessEventArgs::Create(OptionalText abName, OptionalText name,
                                                                             platform::Object* asset) {
  auto e = ReferencePool::Take<LoadAssetSuccessEventArgs>();
  e->bInstance = endsWith(name, kTemplateExtension);
  e->Name = std::move(name);
  e->ABName = std::move(abName);
  e->Asset = platform::Ref<platform::Object>(asset);
  return e;
}

void LoadAssetSuccessEventArgs::Clear() {
  Asset.reset();
  Name.reset();
  ABName.reset();
  bInstance = false;
}

std::unique_ptr<LoadPrefabFailureEventArgs> LoadPrefabFailureEventArgs::Create(OptionalText name,
                                                                               OptionalText assetName,
                                                                               std::int32_t findId) {
  auto e = ReferencePool::Take<LoadPrefabFailureEventArgs>();
  e->Name = std::move(name);
  e->AssetName = std::move(assetName);
  e->FindId = findId;
  return e;
}

void LoadPrefabFailureEventArgs::Clear() {
  Name.reset();
  AssetName.reset();
  FindId = 0;
}

std::unique_ptr<LoadPrefabSuccessEventArgs> LoadPrefabSuccessEventArgs::Create(
    OptionalText name, OptionalText assetName, std::int32_t findId, platform::Object* obj, platform::Value userData) {
  auto e = ReferencePool::Take<LoadPrefabSuccessEventArgs>();
  e->obj = platform::Ref<platform::Object>(obj);
  e->Name = std::move(name);
  e->AssetName = std::move(assetName);
  e->FindId = findId;
  e->UserData = std::move(userData);
  return e;
}

void LoadPrefabSuccessEventArgs::Clear() {
  obj.reset();
  Name.reset();
  AssetName.reset();
  FindId = 0;
  UserData = platform::Value();
}

}  // namespace Vexil::Resources
