// HotData: the downloaded code's record of one hot-update run: remote and local file lists,
// the files that differ, versions, byte counts and a state. Init starts a run over: the
// maps and the list are replaced by new, empty ones (a holder of the old ones keeps them),
// texts become "", numbers 0; `bytes`, `text` and `load_ab_fail` keep their values.
//
// Shared fields, set before first use: `xml` (a LoginServerXML made by its constructor alone,
// Init not run), `curHot` (a slot for the current run, null) and `JsonList` (empty). Nothing
// here is synchronised: code that shares these between threads locks around them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotfix/FileData.h"
#include "hotfix/LoginServerXML.h"
#include "platform/types/Reflected.h"

namespace Vexil {

class HotData : public platform::Reflected {
 public:
  using FileMap = std::map<std::string, FileData>;

  std::shared_ptr<FileMap> remote;
  std::shared_ptr<FileMap> local;
  std::shared_ptr<std::vector<FileData>> diff;
  std::optional<std::string> filename;
  std::optional<std::string> version_local;
  std::optional<std::string> version_remote;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<std::string> text;
  std::int32_t diffCount = 0;
  std::int64_t totalBytes = 0;
  std::int64_t curBytes = 0;
  std::int64_t curBytes2 = 0;
  std::int32_t state = 0;
  std::int32_t load_ab_fail = 0;

  // Defined in the launcher, so the launcher and every loaded module share the one copy.
  static LoginServerXML xml;
  static std::shared_ptr<HotData> curHot;
  static std::map<std::string, std::shared_ptr<HotData>> JsonList;

  void Init();
};

}  // namespace Vexil
