#include "network/ConfigXML.h"

#include <utility>

namespace Game {

// Defined here, not inline in the header: loaded game modules then share the host's one.
std::shared_ptr<ConfigXML> ConfigXML::xml;

ConfigXML::ConfigXML(std::uint8_t c_code, std::vector<std::uint8_t> c_head, std::int32_t c_version,
                     std::int32_t c_r_one, std::int32_t c_r_max, std::int32_t c_s_one, std::int32_t c_s_max,
                     std::optional<std::string> safe_code, float auto_con, float herat_time, std::uint8_t ipv6,
                     std::int32_t p_count, std::int32_t p_size)
    : RCode(c_code),
      Version(c_version),
      ReceOne(c_r_one),
      ReceMax(c_r_max),
      SendOne(c_s_one),
      SendMax(c_s_max),
      HeartTime(herat_time),
      AutoTime(auto_con),
      SafeCode(std::move(safe_code)),
      Head(std::move(c_head)),
      IsIPv6(ipv6),
      package_count(p_count),
      package_size(p_size) {}

}  // namespace Game
