/*
 * Binds an ITcpClient to a native client handle and carries the library's callbacks back to it.
 * RunClient configures the library, obtains and starts a client, and files handle and owner in a
 * process-wide map; the callbacks receive only the handle, so route finds the owner there and
 * calls the handler stored in it. quitClient closes the client and clears the handle, after which
 * RunClient can start a new one. A zero m_TcpClient means that no client is held.
 */
#include "network/ITcpBase.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "framework/CDebug.h"
#include "network/ConfigXML.h"
#include "network/ITcpClient.h"
#include "network/TcpNative.h"

namespace Game {

namespace {

// mMsgDic: handle -> the client whose RunClient obtained it. Written by RunClient and
// quitClient, read by the callbacks on whatever thread the library makes them from.
struct HandleMap {
  // Lookups take this shared, so callbacks on several threads do not block one another; changes to
  // the map take it exclusively.
  std::shared_mutex mutex;
  std::unordered_map<std::intptr_t, ITcpClient*> clients;
};

// Never deleted, so a callback that arrives while static objects are being destroyed at exit still
// finds a live map and mutex.
HandleMap& mMsgDic() {
  static HandleMap* map = new HandleMap();  // lives to the end of the process
  return *map;
}

std::string typeNameOf(const std::exception& error) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. On failure the
  // mangled name is used instead.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : typeid(error).name();
}

const std::uint8_t* bytesOf(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Length in bytes, not characters. Without the check a size of 3,000,000,000 would turn into
// -1,294,967,296 in the cast.
std::int32_t sizeOf(const std::string& text, const char* what) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error(std::string("ITcpBase: ") + what + " is too long for the native library");
  }
  return static_cast<std::int32_t>(text.size());
}

// AutoTime in whole seconds, truncated toward zero; refused when that is no 32-bit integer.
std::int32_t autoSecondsOf(float autoTime) {
  const float whole = std::trunc(autoTime);
  // The negated form also refuses NaN, which fails both comparisons. The upper bound is exclusive
  // because 2147483647 has no exact float. So 3.9 gives 3, -2.7 gives -2, and 2147483648 throws.
  if (!(whole >= -2147483648.0f && whole < 2147483648.0f)) {
    throw std::out_of_range("ITcpBase.RunClient: ConfigXML.AutoTime " + std::to_string(autoTime) +
                            " is not a number of seconds that fits 32 bits");
  }
  return static_cast<std::int32_t>(whole);
}

using Handler = TCPCALLBACK ITcpClient::*;

// The body of the four callbacks. Nothing may leave it: the library's code cannot carry an
// exception, so a handler's failure is logged and reported to the library as 0.
std::int32_t route(Handler handler, std::intptr_t client, std::int32_t socketid, std::int32_t state,
                   std::int32_t cmd) noexcept {
  try {
    // The map's lock is already released when this returns, so a handler may call quitClient,
    // which needs it exclusively, without deadlocking.
    ITcpClient* tc = ITcpBase::findITcpClient(client);
    // An unknown handle or an unset handler is no failure: the event is dropped and the library
    // still gets 1.
    if (tc != nullptr && (tc->*handler)) (tc->*handler)(*tc, socketid, state, cmd);
    return 1;
  } catch (const std::exception& error) {
    // Logging can throw as well, and an exception leaving this noexcept function would end the
    // process.
    try {
      CDEBUG_LOG_EXCEPTION(error);
    } catch (...) {
    }
    return 0;
  } catch (...) {
    try {
      CDEBUG_LOG_ERROR("ITcpBase: a TCP handler failed with an error that is no exception");
    } catch (...) {
    }
    return 0;
  }
}

}  // namespace

std::uint8_t ITcpBase::State() const { return static_cast<std::uint8_t>(TcpNative::getState(m_TcpClient)); }

// While a handle is held the call does nothing, and tc, ip and port are ignored; a different
// address or owner needs quitClient first, or ResetIP for the address alone.
void ITcpBase::RunClient(ITcpClient& tc, const std::string& ip, std::int32_t port) {
  if (m_TcpClient != 0) return;
  // Everything the library calls need is checked before the first of them.
  const std::shared_ptr<ConfigXML> config = ConfigXML::xml;
  if (!config) throw std::logic_error("ITcpBase.RunClient: ConfigXML.xml is not set");
  if (!config->SafeCode) throw std::invalid_argument("ITcpBase.RunClient: ConfigXML.SafeCode is absent");
  if (config->Head.size() < 2) {
    throw std::out_of_range("ITcpBase.RunClient: ConfigXML.Head holds " + std::to_string(config->Head.size()) +
                            " bytes; it needs at least 2");
  }
  const std::int32_t atime = autoSecondsOf(config->AutoTime);
  // A reference into the configuration, kept valid by the local shared_ptr even if ConfigXML::xml
  // is replaced during the call.
  const std::string& safeCode = *config->SafeCode;
  const std::int32_t safeSize = sizeOf(safeCode, "ConfigXML.SafeCode");
  const std::int32_t ipSize = sizeOf(ip, "the address");

  TcpNative::setCongfigXML(config->SendOne, config->SendMax, atime, bytesOf(safeCode), safeSize);
  TcpNative::setIPv6(config->IsIPv6, config->Head[0], config->Head[1], config->Version, config->RCode,
                     config->package_count, config->package_size);
  m_TcpClient = TcpNative::NewTcpClient();
  // The callbacks are installed before runClient, so the client starts with all four in place.
  TcpNative::setClientCommand(m_TcpClient, &ITcpBase::OnClientCommand);
  TcpNative::setSecurityConnect(m_TcpClient, &ITcpBase::OnSecurityConnectEvent);
  TcpNative::setDisConnect(m_TcpClient, &ITcpBase::OnDisconnectEvent);
  TcpNative::setExcept(m_TcpClient, &ITcpBase::OnExceptEvent);
  TcpNative::runClient(m_TcpClient, config->ClientCode, bytesOf(ip), ipSize, port);
  {
    // A handle value the library reuses now leads to this client, not to one that had it before.
    auto& map = mMsgDic();
    std::unique_lock lock(map.mutex);
    map.clients.insert_or_assign(m_TcpClient, &tc);
  }
  // Remembered so that quitClient can tell its own map entry from a later client's.
  m_owner = &tc;
  CDEBUG_LOG("startTcpClient...指针地址:" + std::to_string(m_TcpClient) + "/" + std::to_string(ipSize));
}

// Does nothing without a client, so repeated calls are harmless. The result of closeClient is only
// logged; the handle is dropped whatever it says.
void ITcpBase::quitClient() {
  if (m_TcpClient == 0) return;
  const std::int32_t r = TcpNative::closeClient(m_TcpClient);
  {
    // The entry goes with the client (only if it is still this owner's: the value may have
    // been handed to another client since).
    auto& map = mMsgDic();
    // Taken after closeClient has returned: a callback made during the close can still take the
    // shared lock and find its owner.
    std::unique_lock lock(map.mutex);
    const auto found = map.clients.find(m_TcpClient);
    if (found != map.clients.end() && found->second == m_owner) map.clients.erase(found);
  }
  m_TcpClient = 0;
  m_owner = nullptr;
  CDEBUG_LOG("关闭客户端..." + std::to_string(r));
}

void ITcpBase::update() {
  if (m_TcpClient != 0) TcpNative::parseCommand(m_TcpClient);
}

bool ITcpBase::autoServer() { return TcpNative::autoConnectServer(m_TcpClient) != 0; }

bool ITcpBase::ResetIP(const std::string& ip, std::int32_t port) {
  // An address too long for 32 bits throws std::length_error here, before the library is called.
  return TcpNative::resetIP(m_TcpClient, bytesOf(ip), sizeOf(ip, "the address"), port) != 0;
}

void ITcpBase::disConnectServer(std::int32_t err) { TcpNative::disconnectServer(m_TcpClient, err); }

// Null stands for an unknown handle and also for a failed lookup, such as a lock that throws; the
// latter is logged too.
ITcpClient* ITcpBase::findITcpClient(std::intptr_t p) {
  try {
    auto& map = mMsgDic();
    std::shared_lock lock(map.mutex);
    const auto found = map.clients.find(p);
    return found != map.clients.end() ? found->second : nullptr;
  } catch (const std::exception& error) {
    CDEBUG_LOG_ERROR("ITcpBase ==== RunClient Error " + typeNameOf(error) + ": " + error.what());
    return nullptr;
  }
}

// This and the handlers below differ only in the member they pass to route; being noexcept and
// without an instance, they find their client through the handle.
std::int32_t ITcpBase::OnClientCommand(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                       std::int32_t cmd) noexcept {
  return route(&ITcpClient::onCommand, client, socketid, state, cmd);
}

std::int32_t ITcpBase::OnSecurityConnectEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                              std::int32_t cmd) noexcept {
  return route(&ITcpClient::onSecurityConnectEvent, client, socketid, state, cmd);
}

std::int32_t ITcpBase::OnDisconnectEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                         std::int32_t cmd) noexcept {
  return route(&ITcpClient::onDisConnectEvent, client, socketid, state, cmd);
}

std::int32_t ITcpBase::OnExceptEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                     std::int32_t cmd) noexcept {
  return route(&ITcpClient::onExceptEvent, client, socketid, state, cmd);
}

std::int32_t ITcpBase::OnConnectEvent(std::intptr_t client, std::int32_t socketid, std::int32_t state,
                                      std::int32_t cmd) noexcept {
  return route(&ITcpClient::onConnectEvent, client, socketid, state, cmd);
}

}  // namespace Game
