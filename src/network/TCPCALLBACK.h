// The handler types of the TCP client.
//   TCPCALLBACK               the five handlers of ITcpClient: (tcp, socketid, state, cmd) as
//                             the native library passed them
//   TCPCLIENTNOTIFY_EVENT     declared for the downloaded code; the system neither makes nor calls one
//   TCPCLIENTNOTIFY_COMMAND   likewise
#pragma once

#include <cstdint>
#include <functional>

namespace Game {

class ITcpClient;

using TCPCALLBACK =
    std::function<void(ITcpClient& tcp, std::int32_t socketid, std::int32_t state, std::int32_t cmd)>;
using TCPCLIENTNOTIFY_EVENT = std::function<void(ITcpClient& tcp, std::int32_t kind, std::int32_t errcode)>;
using TCPCLIENTNOTIFY_COMMAND = std::function<void(ITcpClient& tcp, std::uint16_t cmd)>;

}  // namespace Game
