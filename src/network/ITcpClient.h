// ITcpClient: one TCP connection through the native library "android_likeDll", for the
// downloaded code: connection operations, five handlers, and typed writes and reads that pass
// one to one to the library's message entry points with the current native handle.
//
// Use: set ConfigXML::xml, assign the handlers, RunClient; call ParseCommand regularly (once
// per frame serves) — the handlers run inside it; send with begin, one sss per field, end;
// in onCommand read the fields in the order the sender wrote them. Texts are UTF-8 with a
// 32-bit (sss / read) or 16-bit (sss_utf8 / read_utf8) length before them.
//
// Every write and read passes the current handle, 0 when no client runs (the library then
// does nothing). The only checks made here guard memory and lengths: a length beyond the
// array, a text too long for its length field, and a received length the message does not
// hold throw before or instead of touching memory (see each operation).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "network/ITcpBase.h"
#include "network/TCPCALLBACK.h"

namespace Game {

class ITcpClient {
 public:
  TCPCALLBACK onConnectEvent;          // never invoked: the library's connect callback is not registered
  TCPCALLBACK onSecurityConnectEvent;  // the server accepted the secure connect
  TCPCALLBACK onDisConnectEvent;       // the connection ended
  TCPCALLBACK onExceptEvent;           // the library reports a failure (cmd: its code)
  TCPCALLBACK onCommand;               // a message arrived (cmd: its command code); read it here

 private:
  ITcpBase tcpBase;
  float m_timeHeart = 0;
  float m_timeAutoConnect = 0;

 public:
  std::uint8_t clientID = 0;  // nothing in the system reads it

  ITcpClient() = default;
  // Ends a running client first, so no callback of the library finds this object gone.
  ~ITcpClient();
  ITcpClient(const ITcpClient&) = delete;
  ITcpClient& operator=(const ITcpClient&) = delete;

  // Plain storage; nothing in the system reads them.
  float TimeHeart() const { return m_timeHeart; }
  void TimeHeart(float value) { m_timeHeart = value; }
  float TimeAutoConnect() const { return m_timeAutoConnect; }
  void TimeAutoConnect(float value) { m_timeAutoConnect = value; }

  // ---- connection ----
  // Starts the native client from ConfigXML::xml (ITcpBase::RunClient); nothing when one runs.
  void RunClient(const std::string& ip, std::int32_t port);
  // The library's autoConnectServer (not connectServer): reconnects and keeps reconnecting.
  bool ConnectServer();
  // The library's resetIP; its result is dropped.
  void ResetIP(const std::string& ip, std::int32_t port);
  // The library's disconnectServer with `kind` as its err; `errcode` goes nowhere.
  void DisconnectServer(std::int32_t kind, std::int32_t errcode);
  void QuitClient();
  // Hands out what arrived, through the handlers, on this thread; nothing when no client runs.
  void ParseCommand();
  // The low byte of the library's state code (C_SOCKET_STATE names them).
  std::uint8_t State() const;
  void OnHeart(std::int32_t value);  // does nothing

  // ---- writing a message ----
  void begin(std::uint16_t cmd);
  void end();
  void sss(bool v);
  void sss(std::uint8_t v);
  void sss(std::int8_t v);
  void sss(std::uint16_t v);
  void sss(std::int16_t v);
  void sss(std::int32_t v);
  void sss(std::uint32_t v);
  void sss(double v);
  void sss(float v);
  void sss(std::int64_t v);
  // A text with a 32-bit length; an absent (null) or empty text writes the length 0 alone.
  void sss(const char* v);
  void sss(std::string_view v);
  void sss(const std::string& v);
  void sss(const std::optional<std::string>& v);
  // No other pointer becomes a boolean field by accident (a char buffer is a text).
  template <class T>
  requires(!std::is_same_v<std::remove_cv_t<T>, char>) void sss(T*) = delete;
  // A text with a 16-bit length; throws std::length_error, writing nothing, for a text of
  // more than 32767 UTF-8 bytes.
  void sss_utf8(const char* v);
  void sss_utf8(std::string_view v);
  void sss_utf8(const std::string& v);
  void sss_utf8(const std::optional<std::string>& v);
  // The first len bytes of arr. Nothing for an absent arr (no data) or a negative len;
  // throws std::out_of_range, writing nothing, when len exceeds arr.
  void sss(std::span<const std::uint8_t> arr, std::int32_t len);
  // Writes nothing: the interface names this form but it has no body. (Its reading side,
  // read(v, len), reads exactly len bytes: send those with sss(arr, len).)
  void sss(const std::string& v, std::int32_t len);
  // An absent array (or text) with a length: writes nothing.
  void sss(std::nullptr_t, std::int32_t len);

  // ---- reading the message that onCommand was called for ----
  void read(bool& v);
  void read(std::uint8_t& v);
  void read(std::int8_t& v);
  void read(std::uint16_t& v);
  void read(std::int16_t& v);
  void read(std::uint32_t& v);
  void read(std::int32_t& v);
  void read(double& v);
  void read(float& v);
  void read(std::int64_t& v);
  // len bytes into arr from index 0 (arr keeps its bytes when the library hands out none).
  // Nothing for an absent arr or a negative len; throws std::out_of_range, reading nothing,
  // when len exceeds arr.
  void read(std::span<std::uint8_t> arr, std::int32_t len);
  // A text with a 32-bit length, decoded as UTF-8 (malformed bytes read as U+FFFD), trailing
  // white space removed. Throws std::overflow_error for a negative length and
  // std::runtime_error when the message holds fewer bytes than the length says; v is then
  // left as it was.
  void read(std::string& v);
  // A text of exactly len bytes (len below 0: v stays, nothing is read), as above.
  void read(std::string& v, std::int32_t len);
  // A text with a 16-bit length, as read(v).
  void read_utf8(std::string& v);
  std::int32_t read_CMDCount();
  std::int32_t read_LoopCount();
  std::int32_t read_QueueCount();

 private:
  void writeText32(std::optional<std::string_view> v);
  void writeText16(std::optional<std::string_view> v);
  void readText(std::string& v, std::int32_t n);
};

}  // namespace Game
