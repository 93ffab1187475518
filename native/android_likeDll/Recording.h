// The recording build of the library (the target android_likeDll_recording) writes one line
// per entry-point call, "name(arg,arg,...)" with "=result" for calls that return something;
// byte arguments show as lower-case hex ("-" for none) and callbacks as "fn" or "null".
// Tests read the lines through the two extra exports below. In the plain build every
// record call compiles to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "android_likeDll.h"

#if defined(ANDROID_LIKEDLL_RECORDING)
extern "C" {
// Copies the recorded lines (each ended by '\n') into buffer, up to capacity bytes, and
// returns how many bytes all of them take.
ANDROID_LIKEDLL_API std::size_t android_likeDll_recordedCalls(char* buffer, std::size_t capacity);
ANDROID_LIKEDLL_API void android_likeDll_clearRecordedCalls();
}
#endif

namespace android_like {

#if defined(ANDROID_LIKEDLL_RECORDING)
inline constexpr bool kRecording = true;
#else
inline constexpr bool kRecording = false;
#endif

struct RecordedBytes {
  const std::uint8_t* data;
  std::int32_t size;
};
struct RecordedCallback {
  TcpClientCallback call;
};

void appendRecordedLine(std::string line);

namespace detail {
inline void recordArgument(std::ostringstream& out, const RecordedBytes& bytes) {
  if (bytes.data == nullptr) {
    out << '-';
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::int32_t i = 0; i < bytes.size; ++i) out << kHex[bytes.data[i] >> 4] << kHex[bytes.data[i] & 15];
}
inline void recordArgument(std::ostringstream& out, const RecordedCallback& callback) {
  out << (callback.call != nullptr ? "fn" : "null");
}
inline void recordArgument(std::ostringstream& out, float v) { out << v; }
inline void recordArgument(std::ostringstream& out, double v) { out << v; }
template <class T>
void recordArgument(std::ostringstream& out, T v) {
  out << static_cast<long long>(v);
}
}  // namespace detail

template <class... Args>
void recordCall(const char* name, const Args&... args) {
  if constexpr (kRecording) {
    std::ostringstream out;
    out << name << '(';
    bool first = true;
    ((out << (first ? "" : ","), first = false, detail::recordArgument(out, args)), ...);
    out << ')';
    appendRecordedLine(out.str());
  }
}

template <class R, class... Args>
R recordResult(R result, const char* name, const Args&... args) {
  if constexpr (kRecording) {
    std::ostringstream out;
    out << name << '(';
    bool first = true;
    ((out << (first ? "" : ","), first = false, detail::recordArgument(out, args)), ...);
    out << ")=";
    if constexpr (std::is_pointer_v<R>) {
      out << (result != nullptr ? "ptr" : "null");
    } else {
      detail::recordArgument(out, result);
    }
    appendRecordedLine(out.str());
  }
  return result;
}

}  // namespace android_like
