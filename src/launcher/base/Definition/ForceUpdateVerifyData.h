// ForceUpdateVerifyData: the whole reply of the version check. Read by the framework's JSON
// mapper: keys are the member names exactly, a value of the wrong kind fails. A missing or
// null "data" reads as absent.
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "launcher/base/Definition/VerifyData.h"

namespace Game {

struct ForceUpdateVerifyData {
  // 0 when the server processed the check; anything else is a failure.
  std::int32_t code = 0;
  // Never shown.
  std::optional<std::string> msg;
  std::optional<VerifyData> data;
};
BOOST_DESCRIBE_STRUCT(ForceUpdateVerifyData, (), (code, msg, data))

}  // namespace Game
