// Resource records for the downloaded code: one loaded asset (AssetData), one object template
// with its instances (PrefabData), and the result codes of its load callbacks (CallbackType).
//
// PrefabData's collections are shared like any list the code hands around: Init empties
// parentList, instanceIDs and userDatas in place (a holder of them sees them empty) and keeps
// userData and idList as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/bundles/AssetBundle.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/Value.h"
#include "platform/types/Reflected.h"

namespace Vexil::Resources {

enum class CallbackType : std::int32_t {
  Success = 0,
  NullAsset = 1,
  NullRequest = 2,
  NullAssetBundle = 3,
  ZeroRefCount = 4,
  Unkonwn = 5,
};

class AssetData : public platform::Reflected {
 public:
  std::int32_t id = 0;
  bool isUsedDestroy = false;
  std::optional<std::string> abname;
  std::optional<std::string> assetName;
  std::shared_ptr<platform::AssetLoadOperation> request;  // the pending load from its bundle
  platform::Ref<platform::Object> asset;
  std::int32_t refCount = 0;
  std::int32_t unLoadTime = 0;

  // isUsedDestroy true; texts ""; numbers 0; request and asset null.
  void Init();
};

class PrefabData : public platform::Reflected {
 public:
  std::optional<std::string> abname;
  std::optional<std::string> assetName;
  platform::Ref<platform::SceneObject> parent;
  std::int32_t findid = 0;
  platform::Value userData;
  std::shared_ptr<std::vector<platform::Ref<platform::SceneObject>>> parentList =
      std::make_shared<std::vector<platform::Ref<platform::SceneObject>>>();
  std::shared_ptr<std::vector<std::int32_t>> idList = std::make_shared<std::vector<std::int32_t>>();
  platform::Ref<platform::ObjectTemplate> asset;
  std::int32_t refCount = 0;
  std::shared_ptr<std::unordered_set<std::int32_t>> instanceIDs = std::make_shared<std::unordered_set<std::int32_t>>();
  std::shared_ptr<std::vector<platform::Value>> userDatas = std::make_shared<std::vector<platform::Value>>();

  // Texts ""; parent and asset null; numbers 0; parentList, instanceIDs and userDatas emptied
  // in place; userData and idList unchanged.
  void Init();
};

}  // namespace Vexil::Resources
