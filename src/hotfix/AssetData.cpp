#include "hotfix/AssetData.h"

namespace Vexil::Resources {

void AssetData::Init() {
  id = 0;
  isUsedDestroy = true;
  abname.emplace("");
  assetName.emplace("");
  request.reset();
  asset.reset();
  refCount = 0;
  unLoadTime = 0;
}

void PrefabData::Init() {
  abname.emplace("");
  assetName.emplace("");
  parent.reset();
  findid = 0;
  parentList->clear();
  asset.reset();
  refCount = 0;
  instanceIDs->clear();
  userDatas->clear();
}

}  // namespace Vexil::Resources
