// ServerData: one game server entry of the version reply (also the element type of the
// obsolete AppEntry::GameServerList). Read by the framework's JSON mapper: keys are the
// member names exactly.
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace Game {

struct ServerData {
  std::optional<std::string> server_id;
  std::optional<std::string> name;
  std::optional<std::string> login_ip;
  std::optional<std::string> login_port;
  std::int32_t show = 0;
  std::int32_t busy_status = 0;
  std::int32_t status = 0;
  std::optional<std::string> enable_at;
  std::int32_t count = 0;
};
BOOST_DESCRIBE_STRUCT(ServerData, (), (server_id, name, login_ip, login_port, show, busy_status, status, enable_at, count))

}  // namespace Game
