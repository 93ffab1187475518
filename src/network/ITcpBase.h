// ITcpBase: the owner of one native client handle of the library "android_likeDll". It starts
// a client from the active ConfigXML (RunClient, in a fixed order of library calls), ends it,
// and routes the library's callbacks to the ITcpClient that started the client, through a
// process-wide map from handles to clients. Internal to the bridge: ITcpClient owns one.
//
// Threads: the library may call back from any thread, so the map is guarded; a handler runs
// on the thread of the callback, inside the library's call, outside the map's lock. No
// exception leaves a callback: the library's code cannot carry one (see the callbacks).
#pragma once

#include <cstdint>
#include <string>

namespace Game {

class ITcpClient;

class ITcpBase {
 public:
  // The library's name; the platform's prefix and suffix for shared libraries apply.
  static constexpr const char* GAMEDLL = "android_likeDll";
  // The form of the native callbacks; the boolean result passes as a 32-bit integer.
  using CSCallback = std::int32_t (*)(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                      std::int32_t cmd);

  ITcpBase() = default;  // handle 0, no library call
  ITcpBase(const ITcpBase&) = delete;
  ITcpBase& operator=(const ITcpBase&) = delete;

  std::intptr_t TcpPointer() const { return m_TcpClient; }
  // The low byte of the library's state of this client (getState(0) when none runs).
  std::uint8_t State() const;

  // Starts a native client for `tc` from ConfigXML::xml unless one runs. Throws before any
  // library call when the configuration is unset or unusable (see the .cpp).
  void RunClient(ITcpClient& tc, const std::string& ip, std::int32_t port);
  // Closes the running client (if any), forgets its handle and logs the library's result.
  void quitClient();
  // Lets the library hand out what arrived (its parseCommand), while a client runs.
  void update();
  bool autoServer();
  bool ResetIP(const std::string& ip, std::int32_t port);
  void disConnectServer(std::int32_t err);

  // The client whose RunClient obtained handle `p` and that still runs it; none otherwise.
  static ITcpClient* findITcpClient(std::intptr_t p);

  // The native callbacks (registered by RunClient; OnConnectEvent never is).
  static std::int32_t OnClientCommand(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                      std::int32_t cmd) noexcept;
  static std::int32_t OnSecurityConnectEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                             std::int32_t cmd) noexcept;
  static std::int32_t OnDisconnectEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                        std::int32_t cmd) noexcept;
  static std::int32_t OnExceptEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                    std::int32_t cmd) noexcept;
  static std::int32_t OnConnectEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                     std::int32_t cmd) noexcept;

 private:
  // The handle of this owner's native client; 0 when none runs. (The design's name,
  // "__TcpClient", is reserved in C++.)
  std::intptr_t m_TcpClient = 0;
  ITcpClient* m_owner = nullptr;  // the client this handle's entry in the map leads to
};

}  // namespace Game
