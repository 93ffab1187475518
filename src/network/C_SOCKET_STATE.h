// C_SOCKET_STATE: names for the native library's client state codes (ITcpClient::State).
#pragma once

#include <cstdint>

namespace Game {

struct C_SOCKET_STATE {
  static constexpr std::uint8_t C_Free = 0;
  static constexpr std::uint8_t C_ConnectTry = 1;
  static constexpr std::uint8_t C_Connect = 2;
  static constexpr std::uint8_t C_ConnectSecure = 3;
  static constexpr std::uint8_t C_Login = 4;
};

}  // namespace Game
