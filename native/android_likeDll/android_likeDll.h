/* android_likeDll: a TCP client library with a C interface.
 *
 * Clients are named by handles (non-zero; 0 means "no client" and every entry point accepts
 * it and does nothing). A client connects to one server, performs the secure connect, and
 * exchanges messages: a command code and the fields written between beginClient and
 * endClient. The wire format, the callbacks' arguments and the codes are in README.md beside
 * this file.
 *
 * Threads: each running client has one network thread of its own. Callbacks are never made
 * from it: received messages and events wait in the client's queue until parseCommand hands
 * them out, on the caller's thread, inside that call. The read entry points read the message
 * whose command callback is running. No pointer passed in is kept past the call.
 */
#ifndef ANDROID_LIKEDLL_H
#define ANDROID_LIKEDLL_H

#include <stdint.h>

#if defined(_WIN32)
#define ANDROID_LIKEDLL_API __declspec(dllexport)
#else
#define ANDROID_LIKEDLL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef intptr_t TcpClientHandle;
/* The callbacks' form: (client, socketid, state, cmd). The result is 1 when the callback
 * handled the event, 0 when it failed. */
typedef int32_t (*TcpClientCallback)(TcpClientHandle client, int32_t socketid, int32_t state, int32_t cmd);

/* Configuration staged for the next NewTcpClient. */
ANDROID_LIKEDLL_API void setCongfigXML(int32_t one, int32_t max, int32_t atime, const uint8_t* test, int32_t size);
ANDROID_LIKEDLL_API void setIPv6(int32_t value, int32_t h1, int32_t h2, int32_t version, int32_t code,
                                 int32_t p_count, int32_t p_size);

/* Client life. */
ANDROID_LIKEDLL_API TcpClientHandle NewTcpClient(void);
ANDROID_LIKEDLL_API void runClient(TcpClientHandle client, int32_t id, const uint8_t* ip, int32_t size, int32_t port);
ANDROID_LIKEDLL_API void connectServer(TcpClientHandle client);
ANDROID_LIKEDLL_API int32_t autoConnectServer(TcpClientHandle client);
ANDROID_LIKEDLL_API int32_t resetIP(TcpClientHandle client, const uint8_t* ip, int32_t size, int32_t port);
ANDROID_LIKEDLL_API void disconnectServer(TcpClientHandle client, int32_t err);
ANDROID_LIKEDLL_API int32_t closeClient(TcpClientHandle client);
ANDROID_LIKEDLL_API int32_t getState(TcpClientHandle client);
ANDROID_LIKEDLL_API void parseCommand(TcpClientHandle client);

/* Callbacks. */
ANDROID_LIKEDLL_API void setClientCommand(TcpClientHandle client, TcpClientCallback call);
ANDROID_LIKEDLL_API void setSecurityConnect(TcpClientHandle client, TcpClientCallback call);
ANDROID_LIKEDLL_API void setDisConnect(TcpClientHandle client, TcpClientCallback call);
ANDROID_LIKEDLL_API void setExcept(TcpClientHandle client, TcpClientCallback call);
ANDROID_LIKEDLL_API void setConnect(TcpClientHandle client, TcpClientCallback call);

/* Outgoing messages. */
ANDROID_LIKEDLL_API void beginClient(TcpClientHandle client, int32_t cmd);
ANDROID_LIKEDLL_API void endClient(TcpClientHandle client);
ANDROID_LIKEDLL_API void write_s64(TcpClientHandle client, int64_t value);
ANDROID_LIKEDLL_API void write_s32(TcpClientHandle client, int32_t value);
ANDROID_LIKEDLL_API void write_s16(TcpClientHandle client, int16_t value);
ANDROID_LIKEDLL_API void write_s8(TcpClientHandle client, int8_t value);
ANDROID_LIKEDLL_API void write_u32(TcpClientHandle client, uint32_t value);
ANDROID_LIKEDLL_API void write_u16(TcpClientHandle client, uint16_t value);
ANDROID_LIKEDLL_API void write_u8(TcpClientHandle client, uint8_t value);
ANDROID_LIKEDLL_API void write_f32(TcpClientHandle client, float value);
ANDROID_LIKEDLL_API void write_f64(TcpClientHandle client, double value);
ANDROID_LIKEDLL_API void write_bool(TcpClientHandle client, int32_t value);
ANDROID_LIKEDLL_API void writeData(TcpClientHandle client, const uint8_t* value, int32_t size);

/* The message being handed out (inside the command callback). */
ANDROID_LIKEDLL_API int64_t read_s64(TcpClientHandle client);
ANDROID_LIKEDLL_API int32_t read_s32(TcpClientHandle client);
ANDROID_LIKEDLL_API int16_t read_s16(TcpClientHandle client);
ANDROID_LIKEDLL_API int8_t read_s8(TcpClientHandle client);
ANDROID_LIKEDLL_API uint32_t read_u32(TcpClientHandle client);
ANDROID_LIKEDLL_API uint16_t read_u16(TcpClientHandle client);
ANDROID_LIKEDLL_API uint8_t read_u8(TcpClientHandle client);
ANDROID_LIKEDLL_API float read_f32(TcpClientHandle client);
ANDROID_LIKEDLL_API double read_f64(TcpClientHandle client);
ANDROID_LIKEDLL_API int32_t read_bool(TcpClientHandle client);
ANDROID_LIKEDLL_API const uint8_t* readData(TcpClientHandle client, int32_t size);

/* Counters. */
ANDROID_LIKEDLL_API int32_t read_CMDCount(TcpClientHandle client);
ANDROID_LIKEDLL_API int32_t read_LoopCount(TcpClientHandle client);
ANDROID_LIKEDLL_API int32_t read_QueueCount(TcpClientHandle client);

#ifdef __cplusplus
}
#endif

#endif /* ANDROID_LIKEDLL_H */
