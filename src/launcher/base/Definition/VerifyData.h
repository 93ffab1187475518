// VerifyData: the verdict of the version check ("data" of ForceUpdateVerifyData). Read by the
// framework's JSON mapper: keys are the member names exactly, a value of the wrong kind fails.
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/base/ServerData.h"

namespace Game {

struct VerifyData {
  // 1: this app version must be updated; 2: it may not run (stop notice); else it may run.
  std::int32_t eventCode = 0;
  // The stop notice shown for event code 2.
  std::optional<std::string> message;
  // The update address opened for event code 1.
  std::optional<std::string> url;
  std::optional<std::vector<ServerData>> serverList;
  std::int32_t lastLoginServerId = 0;
  // The server's package configuration: a JSON text of the PackageInfo form.
  std::optional<std::string> content_json;
  // 1: store-audit mode.
  std::int32_t is_sh = 0;
  // A notice text; replaces the configuration's CopyRightTips when not empty.
  std::optional<std::string> copyright;
};
BOOST_DESCRIBE_STRUCT(VerifyData, (),
                      (eventCode, message, url, serverList, lastLoginServerId, content_json, is_sh, copyright))

}  // namespace Game
