// BuildInfo: facts about a game build and its addresses. The launcher does not read it; it is
// offered to the downloaded code (framework JSON mapper: keys are the member names).
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace Game {

struct BuildInfo {
  std::optional<std::string> GameVersion;
  std::int32_t InternalGameVersion = 0;
  std::optional<std::string> RootUrl;
  std::optional<std::string> CheckVersionUrl;
  std::optional<std::string> WindowsAppUrl;
  std::optional<std::string> IOSAppUrl;
  std::optional<std::string> AndroidAppUrl;
};
BOOST_DESCRIBE_STRUCT(BuildInfo, (),
                      (GameVersion, InternalGameVersion, RootUrl, CheckVersionUrl, WindowsAppUrl, IOSAppUrl,
                       AndroidAppUrl))

}  // namespace Game
