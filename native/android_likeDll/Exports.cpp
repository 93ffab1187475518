// The C entry points: each finds its client by handle (none for 0 or an unknown handle, and
// then does nothing and returns 0 or null) and passes on. In the recording build each call
// also writes its line (Recording.h).
#include <string>

#include "ClientTable.h"
#include "Recording.h"
#include "android_likeDll.h"

using android_like::CallbackSlot;
using android_like::Client;
using android_like::ClientTable;
using android_like::recordCall;
using android_like::RecordedBytes;
using android_like::RecordedCallback;
using android_like::recordResult;

namespace {

Client* find(TcpClientHandle client) { return ClientTable::shared().find(client); }

std::string textOf(const uint8_t* ip, int32_t size) {
  if (ip == nullptr || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(ip), static_cast<std::size_t>(size));
}

void setCallback(const char* name, TcpClientHandle client, CallbackSlot slot, TcpClientCallback call) {
  recordCall(name, client, RecordedCallback{call});
  if (Client* c = find(client)) c->setCallback(slot, call);
}

}  // namespace

extern "C" {

void setCongfigXML(int32_t one, int32_t max, int32_t atime, const uint8_t* test, int32_t size) {
  recordCall("setCongfigXML", one, max, atime, RecordedBytes{test, size}, size);
  ClientTable::shared().stageConfig(one, max, atime, test, size);
}

void setIPv6(int32_t value, int32_t h1, int32_t h2, int32_t version, int32_t code, int32_t p_count,
             int32_t p_size) {
  recordCall("setIPv6", value, h1, h2, version, code, p_count, p_size);
  ClientTable::shared().stageIPv6(value, h1, h2, version, code, p_count, p_size);
}

TcpClientHandle NewTcpClient(void) { return recordResult(ClientTable::shared().create(), "NewTcpClient"); }

void runClient(TcpClientHandle client, int32_t id, const uint8_t* ip, int32_t size, int32_t port) {
  recordCall("runClient", client, id, RecordedBytes{ip, size}, size, port);
  if (Client* c = find(client)) c->run(id, textOf(ip, size), port);
}

void connectServer(TcpClientHandle client) {
  recordCall("connectServer", client);
  if (Client* c = find(client)) c->connectOnce();
}

int32_t autoConnectServer(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<int32_t>(c != nullptr && c->autoConnect() ? 1 : 0, "autoConnectServer", client);
}

int32_t resetIP(TcpClientHandle client, const uint8_t* ip, int32_t size, int32_t port) {
  Client* c = find(client);
  const bool taken = c != nullptr && c->resetAddress(textOf(ip, size), port);
  return recordResult<int32_t>(taken ? 1 : 0, "resetIP", client, RecordedBytes{ip, size}, size, port);
}

void disconnectServer(TcpClientHandle client, int32_t err) {
  recordCall("disconnectServer", client, err);
  if (Client* c = find(client)) c->disconnect(err);
}

int32_t closeClient(TcpClientHandle client) {
  return recordResult(ClientTable::shared().close(client), "closeClient", client);
}

int32_t getState(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<int32_t>(c != nullptr ? c->state() : android_like::kStateFree, "getState", client);
}

void parseCommand(TcpClientHandle client) {
  recordCall("parseCommand", client);
  if (Client* c = find(client)) c->parse();
}

void setClientCommand(TcpClientHandle client, TcpClientCallback call) {
  setCallback("setClientCommand", client, CallbackSlot::Command, call);
}
void setSecurityConnect(TcpClientHandle client, TcpClientCallback call) {
  setCallback("setSecurityConnect", client, CallbackSlot::Secure, call);
}
void setDisConnect(TcpClientHandle client, TcpClientCallback call) {
  setCallback("setDisConnect", client, CallbackSlot::Disconnect, call);
}
void setExcept(TcpClientHandle client, TcpClientCallback call) {
  setCallback("setExcept", client, CallbackSlot::Except, call);
}
void setConnect(TcpClientHandle client, TcpClientCallback call) {
  setCallback("setConnect", client, CallbackSlot::Connect, call);
}

void beginClient(TcpClientHandle client, int32_t cmd) {
  recordCall("beginClient", client, cmd);
  if (Client* c = find(client)) c->begin(static_cast<uint16_t>(cmd));
}

void endClient(TcpClientHandle client) {
  recordCall("endClient", client);
  if (Client* c = find(client)) c->end();
}

void write_s64(TcpClientHandle client, int64_t value) {
  recordCall("write_s64", client, value);
  if (Client* c = find(client)) c->writeU64(static_cast<uint64_t>(value));
}
void write_s32(TcpClientHandle client, int32_t value) {
  recordCall("write_s32", client, value);
  if (Client* c = find(client)) c->writeU32(static_cast<uint32_t>(value));
}
void write_s16(TcpClientHandle client, int16_t value) {
  recordCall("write_s16", client, value);
  if (Client* c = find(client)) c->writeU16(static_cast<uint16_t>(value));
}
void write_s8(TcpClientHandle client, int8_t value) {
  recordCall("write_s8", client, value);
  if (Client* c = find(client)) c->writeU8(static_cast<uint8_t>(value));
}
void write_u32(TcpClientHandle client, uint32_t value) {
  recordCall("write_u32", client, value);
  if (Client* c = find(client)) c->writeU32(value);
}
void write_u16(TcpClientHandle client, uint16_t value) {
  recordCall("write_u16", client, value);
  if (Client* c = find(client)) c->writeU16(value);
}
void write_u8(TcpClientHandle client, uint8_t value) {
  recordCall("write_u8", client, value);
  if (Client* c = find(client)) c->writeU8(value);
}
void write_f32(TcpClientHandle client, float value) {
  recordCall("write_f32", client, value);
  if (Client* c = find(client)) c->writeF32(value);
}
void write_f64(TcpClientHandle client, double value) {
  recordCall("write_f64", client, value);
  if (Client* c = find(client)) c->writeF64(value);
}
void write_bool(TcpClientHandle client, int32_t value) {
  recordCall("write_bool", client, value);
  if (Client* c = find(client)) c->writeU8(value != 0 ? 1 : 0);
}
void writeData(TcpClientHandle client, const uint8_t* value, int32_t size) {
  recordCall("writeData", client, RecordedBytes{value, size}, size);
  if (value == nullptr || size <= 0) return;
  if (Client* c = find(client)) c->writeBytes(value, static_cast<std::size_t>(size));
}

int64_t read_s64(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult(c != nullptr ? static_cast<int64_t>(c->readU64()) : 0, "read_s64", client);
}
int32_t read_s32(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult(c != nullptr ? static_cast<int32_t>(c->readU32()) : 0, "read_s32", client);
}
int16_t read_s16(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<int16_t>(c != nullptr ? static_cast<int16_t>(c->readU16()) : 0, "read_s16", client);
}
int8_t read_s8(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<int8_t>(c != nullptr ? static_cast<int8_t>(c->readU8()) : 0, "read_s8", client);
}
uint32_t read_u32(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<uint32_t>(c != nullptr ? c->readU32() : 0, "read_u32", client);
}
uint16_t read_u16(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<uint16_t>(c != nullptr ? c->readU16() : 0, "read_u16", client);
}
uint8_t read_u8(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<uint8_t>(c != nullptr ? c->readU8() : 0, "read_u8", client);
}
float read_f32(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult(c != nullptr ? c->readF32() : 0.0f, "read_f32", client);
}
double read_f64(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult(c != nullptr ? c->readF64() : 0.0, "read_f64", client);
}
int32_t read_bool(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult<int32_t>(c != nullptr && c->readU8() != 0 ? 1 : 0, "read_bool", client);
}
const uint8_t* readData(TcpClientHandle client, int32_t size) {
  Client* c = find(client);
  return recordResult<const uint8_t*>(c != nullptr ? c->readBytes(size) : nullptr, "readData", client, size);
}

int32_t read_CMDCount(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult(c != nullptr ? c->commandCount() : 0, "read_CMDCount", client);
}
int32_t read_LoopCount(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult(c != nullptr ? c->loopCount() : 0, "read_LoopCount", client);
}
int32_t read_QueueCount(TcpClientHandle client) {
  Client* c = find(client);
  return recordResult(c != nullptr ? c->queueCount() : 0, "read_QueueCount", client);
}

}  // extern "C"
