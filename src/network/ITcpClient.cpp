/*
 * Carries connection calls, field writes and field reads to the native library with the handle
 * tcpBase holds at that moment; no copy of it is kept here. Connection calls go through tcpBase,
 * while writes and reads go straight to TcpNative. The text overloads reduce their argument to an
 * optional view and meet in writeText32 or writeText16, which check the length before they write
 * anything. On the way back, the text reads settle a length and meet in readText. Nothing here
 * records a field's type, so a reader must ask for the same widths in the same order as the
 * writer.
 */
#include "network/ITcpClient.h"

#include <cstring>
#include <stdexcept>

#include "network/TcpNative.h"
#include "network/TcpText.h"

namespace Game {

namespace {

// The largest std::int16_t. The length travels through write_s16 and read_utf8 refuses a negative
// one, so 32768 bytes, whose length would turn into -32768, must not pass.
constexpr std::size_t kMaxText16 = 32767;

// Null is tested first because a string_view cannot be built from a null pointer. The view borrows
// the caller's bytes and ends before the first zero byte.
std::optional<std::string_view> textOf(const char* v) {
  if (v == nullptr) return std::nullopt;
  return std::string_view(v);
}

std::optional<std::string_view> textOf(const std::optional<std::string>& v) {
  if (!v) return std::nullopt;
  return std::string_view(*v);
}

const std::uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

}  // namespace

// A destructor is noexcept by default, so an exception leaving QuitClient would end the process;
// hence the catch-all.
ITcpClient::~ITcpClient() {
  try {
    QuitClient();
  } catch (...) {
    // The library is gone (it never loaded): there is no client to end.
  }
}

// ---- connection ----

void ITcpClient::RunClient(const std::string& ip, std::int32_t port) { tcpBase.RunClient(*this, ip, port); }
bool ITcpClient::ConnectServer() { return tcpBase.autoServer(); }
void ITcpClient::ResetIP(const std::string& ip, std::int32_t port) { tcpBase.ResetIP(ip, port); }
void ITcpClient::DisconnectServer(std::int32_t kind, std::int32_t /*errcode*/) { tcpBase.disConnectServer(kind); }
void ITcpClient::QuitClient() { tcpBase.quitClient(); }
void ITcpClient::ParseCommand() { tcpBase.update(); }
std::uint8_t ITcpClient::State() const { return tcpBase.State(); }
void ITcpClient::OnHeart(std::int32_t /*value*/) {}

// ---- writing ----

void ITcpClient::begin(std::uint16_t cmd) { TcpNative::beginClient(tcpBase.TcpPointer(), std::int32_t{cmd}); }
void ITcpClient::end() { TcpNative::endClient(tcpBase.TcpPointer()); }
void ITcpClient::sss(bool v) { TcpNative::write_bool(tcpBase.TcpPointer(), v ? 1 : 0); }
// The argument's static type picks the entry point: sss(5) goes to write_s32, sss(std::uint8_t{5})
// to write_u8. Changing the type of a variable passed here therefore changes the layout of the
// message.
void ITcpClient::sss(std::uint8_t v) { TcpNative::write_u8(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(std::int8_t v) { TcpNative::write_s8(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(std::uint16_t v) { TcpNative::write_u16(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(std::int16_t v) { TcpNative::write_s16(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(std::int32_t v) { TcpNative::write_s32(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(std::uint32_t v) { TcpNative::write_u32(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(double v) { TcpNative::write_f64(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(float v) { TcpNative::write_f32(tcpBase.TcpPointer(), v); }
void ITcpClient::sss(std::int64_t v) { TcpNative::write_s64(tcpBase.TcpPointer(), v); }

// Without this overload a string literal would be sent as a boolean, because the built-in
// conversion from pointer to bool ranks above the one to string_view.
void ITcpClient::sss(const char* v) { writeText32(textOf(v)); }
void ITcpClient::sss(std::string_view v) { writeText32(v); }
// The length comes from the string itself, so zero bytes inside it are sent too: the three bytes
// a, 0, b go out as 3, where the const char* form would stop after 1.
void ITcpClient::sss(const std::string& v) { writeText32(std::string_view(v)); }
// An absent text and an empty one both go out as the length 0, so the receiver cannot tell them
// apart.
void ITcpClient::sss(const std::optional<std::string>& v) { writeText32(textOf(v)); }
void ITcpClient::sss_utf8(const char* v) { writeText16(textOf(v)); }
void ITcpClient::sss_utf8(std::string_view v) { writeText16(v); }
void ITcpClient::sss_utf8(const std::string& v) { writeText16(std::string_view(v)); }
void ITcpClient::sss_utf8(const std::optional<std::string>& v) { writeText16(textOf(v)); }

void ITcpClient::writeText32(std::optional<std::string_view> v) {
  const auto handle = tcpBase.TcpPointer();
  if (!v || v->empty()) {
    TcpNative::write_s32(handle, 0);
    return;
  }
  // Checked before the cast and before the first write, so a refused text leaves no length without
  // its bytes in the message.
  if (v->size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("ITcpClient.sss: a text of " + std::to_string(v->size()) +
                            " UTF-8 bytes does not fit its 32-bit length");
  }
  const auto n = static_cast<std::int32_t>(v->size());
  // The length goes first and counts bytes, not characters: "é" in UTF-8 is sent as the length 2
  // and two bytes.
  TcpNative::write_s32(handle, n);
  TcpNative::writeData(handle, bytesOf(*v), n);
}

void ITcpClient::writeText16(std::optional<std::string_view> v) {
  const auto handle = tcpBase.TcpPointer();
  if (!v || v->empty()) {
    TcpNative::write_s16(handle, 0);
    return;
  }
  if (v->size() > kMaxText16) {
    throw std::length_error("ITcpClient.sss_utf8: a text of " + std::to_string(v->size()) +
                            " UTF-8 bytes does not fit its 16-bit length (at most 32767)");
  }
  const auto n = static_cast<std::int16_t>(v->size());
  TcpNative::write_s16(handle, n);
  TcpNative::writeData(handle, bytesOf(*v), n);
}

void ITcpClient::sss(std::span<const std::uint8_t> arr, std::int32_t len) {
  if (arr.data() == nullptr || len < 0) return;
  // The negative case has returned by now; cast to size_t, -1 would become a huge number. With an
  // array of 4, a len of 4 passes and 5 throws.
  if (static_cast<std::size_t>(len) > arr.size()) {
    throw std::out_of_range("ITcpClient.sss: " + std::to_string(len) + " bytes asked of an array of " +
                            std::to_string(arr.size()));
  }
  TcpNative::writeData(tcpBase.TcpPointer(), arr.data(), len);
}

void ITcpClient::sss(const std::string& /*v*/, std::int32_t /*len*/) {
  // No body, as designed: the form belongs to the interface and sends nothing.
}

// Takes a literal nullptr, which would otherwise be matched to the std::string form above.
void ITcpClient::sss(std::nullptr_t, std::int32_t /*len*/) {}

// ---- reading ----

void ITcpClient::read(bool& v) { v = TcpNative::read_bool(tcpBase.TcpPointer()) != 0; }
void ITcpClient::read(std::uint8_t& v) { v = TcpNative::read_u8(tcpBase.TcpPointer()); }
void ITcpClient::read(std::int8_t& v) { v = TcpNative::read_s8(tcpBase.TcpPointer()); }
void ITcpClient::read(std::uint16_t& v) { v = TcpNative::read_u16(tcpBase.TcpPointer()); }
void ITcpClient::read(std::int16_t& v) { v = TcpNative::read_s16(tcpBase.TcpPointer()); }
void ITcpClient::read(std::uint32_t& v) { v = TcpNative::read_u32(tcpBase.TcpPointer()); }
void ITcpClient::read(std::int32_t& v) { v = TcpNative::read_s32(tcpBase.TcpPointer()); }
void ITcpClient::read(double& v) { v = TcpNative::read_f64(tcpBase.TcpPointer()); }
void ITcpClient::read(float& v) { v = TcpNative::read_f32(tcpBase.TcpPointer()); }
void ITcpClient::read(std::int64_t& v) { v = TcpNative::read_s64(tcpBase.TcpPointer()); }

void ITcpClient::read(std::span<std::uint8_t> arr, std::int32_t len) {
  if (arr.data() == nullptr || len < 0) return;
  if (static_cast<std::size_t>(len) > arr.size()) {
    throw std::out_of_range("ITcpClient.read: " + std::to_string(len) + " bytes asked into an array of " +
                            std::to_string(arr.size()));
  }
  // The bytes are copied out at once, so no pointer of the library's is kept. A len of 0 still
  // makes the call but copies nothing.
  const std::uint8_t* p = TcpNative::readData(tcpBase.TcpPointer(), len);
  if (p != nullptr && len > 0) std::memcpy(arr.data(), p, static_cast<std::size_t>(len));
}

void ITcpClient::read(std::string& v) {
  const std::int32_t n = TcpNative::read_s32(tcpBase.TcpPointer());
  if (n < 0) throw std::overflow_error("ITcpClient.read: a text length of " + std::to_string(n));
  readText(v, n);
}

void ITcpClient::read(std::string& v, std::int32_t len) {
  if (len < 0) return;
  if (len == 0) {
    TcpNative::readData(tcpBase.TcpPointer(), 0);  // asked for, as designed, though nothing is read
    v.clear();
    return;
  }
  readText(v, len);
}

void ITcpClient::read_utf8(std::string& v) {
  const std::int16_t n = TcpNative::read_s16(tcpBase.TcpPointer());
  // A length field holding 40000 as unsigned arrives here as -25536 and is refused. The length has
  // been consumed by then, so the next read does not start at this field again.
  if (n < 0) throw std::overflow_error("ITcpClient.read_utf8: a text length of " + std::to_string(n));
  readText(v, n);
}

// The text's bytes come straight from the message: a length the message does not hold is an
// error, never an allocation of what the sender claimed.
void ITcpClient::readText(std::string& v, std::int32_t n) {
  // An empty text never reaches readData, so a null pointer below can only mean that the bytes
  // were not handed out.
  if (n == 0) {
    v.clear();
    return;
  }
  const std::uint8_t* p = TcpNative::readData(tcpBase.TcpPointer(), n);
  if (p == nullptr) {
    throw std::runtime_error("ITcpClient.read: the message holds fewer than the " + std::to_string(n) +
                             " bytes its text length gives");
  }
  // The assignment comes last, so a throw on the way leaves the caller's text unchanged.
  v = TcpText::decodeReceived(p, static_cast<std::size_t>(n));
}

std::int32_t ITcpClient::read_CMDCount() { return TcpNative::read_CMDCount(tcpBase.TcpPointer()); }
std::int32_t ITcpClient::read_LoopCount() { return TcpNative::read_LoopCount(tcpBase.TcpPointer()); }
std::int32_t ITcpClient::read_QueueCount() { return TcpNative::read_QueueCount(tcpBase.TcpPointer()); }

}  // namespace Game
