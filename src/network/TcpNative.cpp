/*
 * Gives the native library's entry points typed C++ functions. Each function owns a static
 * NativeEntry that pairs an exported name with a signature, and hands its arguments on unchanged.
 * Nothing is loaded until a first call: the entry then asks the shared NativeLibrary for the
 * address and keeps it for later calls. A missing library or entry point therefore shows as an
 * exception from the call that needs it, and the look-up is repeated on the next call. The
 * signatures are not checked against the library, so each must match its export exactly.
 */
#include "network/TcpNative.h"

#include "network/ITcpBase.h"
#include "network/NativeLibrary.h"

namespace Game::TcpNative {

namespace {
// One library object serves all entries. Being a function-local static, it is built at first use,
// by one thread only, and before the first entry that refers to it.
NativeLibrary& library() {
  static NativeLibrary gameDll(ITcpBase::GAMEDLL);
  return gameDll;
}
}  // namespace

Handle NewTcpClient() {
  // The first call finds no address, looks the name up and stores the result; the second goes
  // straight to the function. Two threads racing on the first call may both look it up, which only
  // stores the same address twice.
  static NativeEntry<Handle()> entry(library(), "NewTcpClient");
  return entry();
}

void setCongfigXML(std::int32_t one, std::int32_t max, std::int32_t atime, const std::uint8_t* test,
                   std::int32_t size) {
  // The name string is matched letter by letter, so its spelling is part of the binding: altering
  // it asks the library for a different entry point.
  static NativeEntry<void(std::int32_t, std::int32_t, std::int32_t, const std::uint8_t*, std::int32_t)> entry(
      library(), "setCongfigXML");
  entry(one, max, atime, test, size);
}

// All seven arguments have the same type, so the compiler does not notice two of them exchanged;
// the order here has to stay the library's order.
void setIPv6(std::int32_t value, std::int32_t h1, std::int32_t h2, std::int32_t version, std::int32_t code,
             std::int32_t p_count, std::int32_t p_size) {
  static NativeEntry<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t)>
      entry(library(), "setIPv6");
  entry(value, h1, h2, version, code, p_count, p_size);
}

void parseCommand(Handle client) {
  static NativeEntry<void(Handle)> entry(library(), "parseCommand");
  entry(client);
}

// The address travels as bytes with their count. size and port are both 32-bit integers side by
// side, so a swapped pair would compile.
void runClient(Handle client, std::int32_t id, const std::uint8_t* ip, std::int32_t size, std::int32_t port) {
  static NativeEntry<void(Handle, std::int32_t, const std::uint8_t*, std::int32_t, std::int32_t)> entry(
      library(), "runClient");
  entry(client, id, ip, size, port);
}

void connectServer(Handle client) {
  static NativeEntry<void(Handle)> entry(library(), "connectServer");
  entry(client);
}

// Unlike connectServer, this entry returns a result, passed on as the library's raw 32-bit
// integer.
std::int32_t autoConnectServer(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "autoConnectServer");
  return entry(client);
}

std::int32_t resetIP(Handle client, const std::uint8_t* ip, std::int32_t size, std::int32_t port) {
  static NativeEntry<std::int32_t(Handle, const std::uint8_t*, std::int32_t, std::int32_t)> entry(library(),
                                                                                                  "resetIP");
  return entry(client, ip, size, port);
}

void disconnectServer(Handle client, std::int32_t err) {
  static NativeEntry<void(Handle, std::int32_t)> entry(library(), "disconnectServer");
  entry(client, err);
}

// The callbacks ITcpBase registers are static functions and carry no object; the handle they
// receive is what leads back to the client.
void setClientCommand(Handle client, Callback call) {
  static NativeEntry<void(Handle, Callback)> entry(library(), "setClientCommand");
  entry(client, call);
}

void setSecurityConnect(Handle client, Callback call) {
  static NativeEntry<void(Handle, Callback)> entry(library(), "setSecurityConnect");
  entry(client, call);
}

void setDisConnect(Handle client, Callback call) {
  static NativeEntry<void(Handle, Callback)> entry(library(), "setDisConnect");
  entry(client, call);
}

void setExcept(Handle client, Callback call) {
  static NativeEntry<void(Handle, Callback)> entry(library(), "setExcept");
  entry(client, call);
}

void setConnect(Handle client, Callback call) {
  static NativeEntry<void(Handle, Callback)> entry(library(), "setConnect");
  entry(client, call);
}

std::int32_t closeClient(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "closeClient");
  return entry(client);
}

// Returns the full 32-bit state. ITcpClient::State keeps its low byte only, so 258 here would show
// as 2 there.
std::int32_t getState(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "getState");
  return entry(client);
}

// ITcpClient::begin widens its unsigned 16-bit code to this parameter, so 65535 arrives as 65535
// and not as -1.
void beginClient(Handle client, std::int32_t cmd) {
  static NativeEntry<void(Handle, std::int32_t)> entry(library(), "beginClient");
  entry(client, cmd);
}

void endClient(Handle client) {
  static NativeEntry<void(Handle)> entry(library(), "endClient");
  entry(client);
}

// In this family the parameter type fixes the width that is passed. A wider argument is converted
// before the call: 40000 given to write_s16 goes out as -25536.
void write_s64(Handle client, std::int64_t value) {
  static NativeEntry<void(Handle, std::int64_t)> entry(library(), "write_s64");
  entry(client, value);
}

void write_s32(Handle client, std::int32_t value) {
  static NativeEntry<void(Handle, std::int32_t)> entry(library(), "write_s32");
  entry(client, value);
}

void write_s16(Handle client, std::int16_t value) {
  static NativeEntry<void(Handle, std::int16_t)> entry(library(), "write_s16");
  entry(client, value);
}

void write_s8(Handle client, std::int8_t value) {
  static NativeEntry<void(Handle, std::int8_t)> entry(library(), "write_s8");
  entry(client, value);
}

void write_u32(Handle client, std::uint32_t value) {
  static NativeEntry<void(Handle, std::uint32_t)> entry(library(), "write_u32");
  entry(client, value);
}

void write_u16(Handle client, std::uint16_t value) {
  static NativeEntry<void(Handle, std::uint16_t)> entry(library(), "write_u16");
  entry(client, value);
}

void write_u8(Handle client, std::uint8_t value) {
  static NativeEntry<void(Handle, std::uint8_t)> entry(library(), "write_u8");
  entry(client, value);
}

// The value is passed as a float, without the widening to double that a variadic call would make.
void write_f32(Handle client, float value) {
  static NativeEntry<void(Handle, float)> entry(library(), "write_f32");
  entry(client, value);
}

void write_f64(Handle client, double value) {
  static NativeEntry<void(Handle, double)> entry(library(), "write_f64");
  entry(client, value);
}

// The boolean crosses as a 32-bit integer, so the call does not depend on the size of a C++ bool.
void write_bool(Handle client, std::int32_t value) {
  static NativeEntry<void(Handle, std::int32_t)> entry(library(), "write_bool");
  entry(client, value);
}

// Passes the bytes and their count but adds no length field of its own; writeText32 and
// writeText16 write theirs first.
void writeData(Handle client, const std::uint8_t* value, std::int32_t size) {
  static NativeEntry<void(Handle, const std::uint8_t*, std::int32_t)> entry(library(), "writeData");
  entry(client, value, size);
}

// The reads of this family return the bare value with no separate sign of success, unlike
// readData, whose null pointer tells that no bytes came.
std::int64_t read_s64(Handle client) {
  static NativeEntry<std::int64_t(Handle)> entry(library(), "read_s64");
  return entry(client);
}

std::int32_t read_s32(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "read_s32");
  return entry(client);
}

std::int16_t read_s16(Handle client) {
  static NativeEntry<std::int16_t(Handle)> entry(library(), "read_s16");
  return entry(client);
}

std::int8_t read_s8(Handle client) {
  static NativeEntry<std::int8_t(Handle)> entry(library(), "read_s8");
  return entry(client);
}

std::uint32_t read_u32(Handle client) {
  static NativeEntry<std::uint32_t(Handle)> entry(library(), "read_u32");
  return entry(client);
}

// Signedness matters on the way in: the 16 bits FFFF give 65535 here and -1 from read_s16.
std::uint16_t read_u16(Handle client) {
  static NativeEntry<std::uint16_t(Handle)> entry(library(), "read_u16");
  return entry(client);
}

std::uint8_t read_u8(Handle client) {
  static NativeEntry<std::uint8_t(Handle)> entry(library(), "read_u8");
  return entry(client);
}

float read_f32(Handle client) {
  static NativeEntry<float(Handle)> entry(library(), "read_f32");
  return entry(client);
}

double read_f64(Handle client) {
  static NativeEntry<double(Handle)> entry(library(), "read_f64");
  return entry(client);
}

std::int32_t read_bool(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "read_bool");
  return entry(client);
}

// The pointer belongs to the library: ITcpClient copies or decodes the bytes at once and never
// frees it. On null, its array read leaves the array alone, while its text read throws.
const std::uint8_t* readData(Handle client, std::int32_t size) {
  static NativeEntry<const std::uint8_t*(Handle, std::int32_t)> entry(library(), "readData");
  return entry(client, size);
}

// This count and the two below are handed on as the library gives them, without any check or
// conversion.
std::int32_t read_CMDCount(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "read_CMDCount");
  return entry(client);
}

std::int32_t read_LoopCount(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "read_LoopCount");
  return entry(client);
}

std::int32_t read_QueueCount(Handle client) {
  static NativeEntry<std::int32_t(Handle)> entry(library(), "read_QueueCount");
  return entry(client);
}

}  // namespace Game::TcpNative
