// The six resource load events: loads of asset bundles, assets and object templates, each
// with a success and a failure kind. Create takes an event out of the framework's reference
// pool (one that went back earlier, or a new one) and fills it; the caller posts it through
// the event component, which dispatches it by Id() and puts it back in the pool, whose
// release calls Clear (every field null, 0 or false). A receiver must not keep an event past
// its handling: a later Create may hand out the same object again.
//
// Each class's EventId is the hash of its type identity, computed once per run: every class
// has its own id, not necessarily the same from one run to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/EventArgumentBase.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/Object.h"
#include "platform/reflection/Value.h"

namespace Vexil::Resources {

using OptionalText = std::optional<std::string>;

class LoadAssetBundleFailureEventArgs : public EventArgumentBase {
 public:
  static const int EventId;
  OptionalText ABName;

  // `name` is accepted and dropped: the event has no field for it.
  static std::unique_ptr<LoadAssetBundleFailureEventArgs> Create(OptionalText abName, OptionalText name);
  void Clear() override;
  int Id() const override { return EventId; }
};

class LoadAssetBundleSuccessEventArgs : public EventArgumentBase {
 public:
  static const int EventId;
  platform::Ref<platform::AssetBundle> Bundle;
  OptionalText ABName;

  static std::unique_ptr<LoadAssetBundleSuccessEventArgs> Create(OptionalText abName, platform::AssetBundle* bundle);
  void Clear() override;
  int Id() const override { return EventId; }
};

class LoadAssetFailureEventArgs : public EventArgumentBase {
 public:
  static const int EventId;
  OptionalText Name;
  OptionalText ABName;

  static std::unique_ptr<LoadAssetFailureEventArgs> Create(OptionalText abName, OptionalText name);
  void Clear() override;
  int Id() const override { return EventId; }
};

class LoadAssetSuccessEventArgs : public EventArgumentBase {
 public:
  // The file extension of object templates; a name ending in it (case-sensitive) is one.
  static constexpr const char* kTemplateExtension = ".prefab";
  static const int EventId;
  platform::Ref<platform::Object> Asset;
  OptionalText Name;
  OptionalText ABName;
  bool bInstance = false;

  // bInstance: `name` ends with ".prefab" (false for a null name).
  static std::unique_ptr<LoadAssetSuccessEventArgs> Create(OptionalText abName, OptionalText name,
                                                           platform::Object* asset);
  void Clear() override;
  int Id() const override { return EventId; }
};

class LoadPrefabFailureEventArgs : public EventArgumentBase {
 public:
  static const int EventId;
  OptionalText Name;
  OptionalText AssetName;
  std::int32_t FindId = 0;

  static std::unique_ptr<LoadPrefabFailureEventArgs> Create(OptionalText name, OptionalText assetName,
                                                            std::int32_t findId);
  void Clear() override;
  int Id() const override { return EventId; }
};

class LoadPrefabSuccessEventArgs : public EventArgumentBase {
 public:
  static const int EventId;
  platform::Ref<platform::Object> obj;  // the new instance
  OptionalText Name;
  OptionalText AssetName;
  std::int32_t FindId = 0;
  platform::Value UserData;

  static std::unique_ptr<LoadPrefabSuccessEventArgs> Create(OptionalText name, OptionalText assetName,
                                                            std::int32_t findId, platform::Object* obj,
                                                            platform::Value userData);
  void Clear() override;
  int Id() const override { return EventId; }
};

}  // namespace Vexil::Resources
