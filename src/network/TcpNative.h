// The entry points of the native TCP library "android_likeDll", as the bridge calls them:
// one function per entry point, same name, same argument widths (C calling convention). Each
// looks its entry point up at its own first call (NativeLibrary.h) and throws
// NativeLibraryNotFound or EntryPointNotFound from there when the library or the entry point
// is missing. Internal to the bridge: ITcpBase and ITcpClient call these, nothing else does.
#pragma once

#include <cstdint>

namespace Game::TcpNative {

// A client handle: pointer-sized, 0 for "no client".
using Handle = std::intptr_t;
// The form of the library's callbacks; the boolean result passes as a 32-bit integer.
using Callback = std::int32_t (*)(Handle client, std::int32_t socketid, std::int32_t state, std::int32_t cmd);

Handle NewTcpClient();
void setCongfigXML(std::int32_t one, std::int32_t max, std::int32_t atime, const std::uint8_t* test,
                   std::int32_t size);
void setIPv6(std::int32_t value, std::int32_t h1, std::int32_t h2, std::int32_t version, std::int32_t code,
             std::int32_t p_count, std::int32_t p_size);
void parseCommand(Handle client);
void runClient(Handle client, std::int32_t id, const std::uint8_t* ip, std::int32_t size, std::int32_t port);
void connectServer(Handle client);
std::int32_t autoConnectServer(Handle client);
std::int32_t resetIP(Handle client, const std::uint8_t* ip, std::int32_t size, std::int32_t port);
void disconnectServer(Handle client, std::int32_t err);
void setClientCommand(Handle client, Callback call);
void setSecurityConnect(Handle client, Callback call);
void setDisConnect(Handle client, Callback call);
void setExcept(Handle client, Callback call);
void setConnect(Handle client, Callback call);
std::int32_t closeClient(Handle client);
std::int32_t getState(Handle client);
void beginClient(Handle client, std::int32_t cmd);
void endClient(Handle client);
void write_s64(Handle client, std::int64_t value);
void write_s32(Handle client, std::int32_t value);
void write_s16(Handle client, std::int16_t value);
void write_s8(Handle client, std::int8_t value);
void write_u32(Handle client, std::uint32_t value);
void write_u16(Handle client, std::uint16_t value);
void write_u8(Handle client, std::uint8_t value);
void write_f32(Handle client, float value);
void write_f64(Handle client, double value);
void write_bool(Handle client, std::int32_t value);
void writeData(Handle client, const std::uint8_t* value, std::int32_t size);
std::int64_t read_s64(Handle client);
std::int32_t read_s32(Handle client);
std::int16_t read_s16(Handle client);
std::int8_t read_s8(Handle client);
std::uint32_t read_u32(Handle client);
std::uint16_t read_u16(Handle client);
std::uint8_t read_u8(Handle client);
float read_f32(Handle client);
double read_f64(Handle client);
std::int32_t read_bool(Handle client);
const std::uint8_t* readData(Handle client, std::int32_t size);
std::int32_t read_CMDCount(Handle client);
std::int32_t read_LoopCount(Handle client);
std::int32_t read_QueueCount(Handle client);

}  // namespace Game::TcpNative
