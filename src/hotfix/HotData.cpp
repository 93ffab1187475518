#include "hotfix/HotData.h"

namespace Vexil {

LoginServerXML HotData::xml;
std::shared_ptr<HotData> HotData::curHot;
std::map<std::string, std::shared_ptr<HotData>> HotData::JsonList;

void HotData::Init() {
  remote = std::make_shared<FileMap>();
  local = std::make_shared<FileMap>();
  diff = std::make_shared<std::vector<FileData>>();
  filename.emplace("");
  version_local.emplace("");
  version_remote.emplace("");
  diffCount = 0;
  totalBytes = 0;
  curBytes = 0;
  curBytes2 = 0;
  state = 0;
}

}  // namespace Vexil
