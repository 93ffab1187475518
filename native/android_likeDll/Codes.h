// The numbers android_likeDll hands to its callers: client states, the codes of the exception
// callback, the reasons of the disconnect callback, and the defaults of the configuration.
// README.md beside this file lists them for users of the library.
#pragma once

#include <cstdint>

namespace android_like {

// getState and the callbacks' state argument.
enum State : std::int32_t {
  kStateFree = 0,           // no connection, none being made
  kStateConnectTry = 1,     // connecting
  kStateConnect = 2,        // connected; the secure connect is under way
  kStateConnectSecure = 3,  // the server accepted the secure connect: messages flow
  kStateLogin = 4,          // named for callers; the library never enters it
};

// The exception callback's cmd.
enum ExceptCode : std::int32_t {
  kExceptConnectFailed = 1,         // the connection could not be made (address, refusal, network)
  kExceptConnectTimedOut = 2,       // no connection within the connect time-out
  kExceptRefused = 3,               // the server refused the secure connect; the connection ends
  kExceptBadHead = 4,               // a frame did not start with the head bytes; the connection ends
  kExceptFrameTooLarge = 5,         // a frame announced a body beyond the bound; the connection ends
  kExceptUnknownFrame = 6,          // a frame of a kind the client does not know, or out of turn; skipped
  kExceptReadPastEnd = 7,           // the command callback read more than its message held
  kExceptMessageTooLarge = 8,       // endClient: the message is beyond the outgoing bound; not sent
  kExceptSendQueueFull = 9,         // endClient: the outgoing queue is full; not sent
  kExceptNotConnected = 10,         // endClient with no connection made or being made; not sent
  kExceptWriteOutsideMessage = 11,  // a write or endClient without beginClient; ignored
  kExceptCallbackFailed = 12,       // the command callback returned 0
  kExceptSocketError = 13,          // sending or receiving failed; the connection ends
};

// The disconnect callback's cmd: the err given to disconnectServer, or one of these (all
// negative, so they never collide with a caller's err of 0 or more).
enum DisconnectReason : std::int32_t {
  kReasonClosedByPeer = -1,    // the server closed between frames
  kReasonClosedMidFrame = -2,  // the server closed inside a frame; the partial frame is dropped
  kReasonSocketError = -3,
  kReasonBadHead = -4,
  kReasonFrameTooLarge = -5,
  kReasonRefused = -6,
  kReasonAddressReset = -7,  // resetIP moved the client to another address
};

// Defaults for configuration values of 0 or less.
inline constexpr std::int32_t kDefaultSendOne = 1 << 20;      // largest outgoing body, bytes
inline constexpr std::int32_t kDefaultSendMax = 16 << 20;     // outgoing queue, bytes
inline constexpr std::int32_t kDefaultPackageCount = 1000;    // events waiting for parseCommand
inline constexpr std::int32_t kDefaultPackageSizeKiB = 1024;  // largest incoming body, KiB
inline constexpr std::int32_t kMinReconnectSeconds = 1;
inline constexpr int kConnectTimeoutMs = 10000;

}  // namespace android_like
