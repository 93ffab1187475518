#include "hotfix/RegisterRuntimeTypes.h"

#include <string>

#include "hotfix/AssetData.h"
#include "hotfix/FileData.h"
#include "hotfix/HotData.h"
#include "hotfix/HotPlatform.h"
#include "hotfix/IPlatform.h"
#include "hotfix/LoginServerXML.h"
#include "platform/reflection/Reflect.h"
#include "platform/types/TypeRegistry.h"

namespace Vexil {
namespace {

// A record type with its parameterless constructor and the operations the table lists.
template <class T>
platform::TypeInfo record(const char* fullName) {
  auto info = platform::TypeInfo::of<T>(fullName);
  info.inAssembly(kFrameworkAssembly);
  platform::Reflect<T>(info).template constructor<>();
  return info;
}

}  // namespace

void RegisterRuntimeTypes() {
  auto& registry = platform::TypeRegistry::shared();

  auto fileData = record<FileData>("Vexil.FileData");
  fileData.describedFields<FileData>();
  platform::Reflect<FileData>(fileData).method("toString", &FileData::toString);
  registry.add(std::move(fileData));

  auto fileList = record<FileList>("Vexil.FileList");
  fileList.describedFields<FileList>();
  registry.add(std::move(fileList));

  registry.add(record<LoginServerData>("Vexil.LoginServerData"));

  auto loginServers = record<LoginServerXML>("Vexil.LoginServerXML");
  platform::Reflect<LoginServerXML>(loginServers).method("Init", &LoginServerXML::Init);
  registry.add(std::move(loginServers));

  auto hotData = record<HotData>("Vexil.HotData");
  platform::Reflect<HotData>(hotData).method("Init", &HotData::Init);
  registry.add(std::move(hotData));

  auto hotPlatform = platform::TypeInfo::abstractOf<HotPlatform>("Vexil.HotPlatform");
  hotPlatform.inAssembly(kFrameworkAssembly);
  platform::Reflect<HotPlatform>(hotPlatform)
      .method(
          "GetPlatformPath", +[] { return HotPlatform::GetPlatformPath(); })
      .method("ToDecrypt", &HotPlatform::ToDecrypt)
      .method(
          "computeMd5", +[](const std::string& filename) { return HotPlatform::computeMd5(filename); });
  registry.add(std::move(hotPlatform));

  auto assetData = record<Resources::AssetData>("Vexil.Resources.AssetData");
  platform::Reflect<Resources::AssetData>(assetData).method("Init", &Resources::AssetData::Init);
  registry.add(std::move(assetData));

  auto prefabData = record<Resources::PrefabData>("Vexil.Resources.PrefabData");
  platform::Reflect<Resources::PrefabData>(prefabData).method("Init", &Resources::PrefabData::Init);
  registry.add(std::move(prefabData));

  auto folders = platform::TypeInfo::abstractOf<Resources::IPlatform>("Vexil.Resources.IPlatform");
  folders.inAssembly(kFrameworkAssembly);
  platform::Reflect<Resources::IPlatform>(folders).method(
      "CopyFolder", +[](const std::string& srcPath, const std::string& tarPath) {
        Resources::IPlatform::CopyFolder(srcPath, tarPath);
      });
  registry.add(std::move(folders));
}

}  // namespace Vexil
