#include "Recording.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace android_like {

namespace {
std::mutex& recordMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& recorded() {
  static std::string lines;
  return lines;
}
}  // namespace

void appendRecordedLine(std::string line) {
  std::lock_guard lock(recordMutex());
  recorded() += line;
  recorded() += '\n';
}

}  // namespace android_like

#if defined(ANDROID_LIKEDLL_RECORDING)
extern "C" std::size_t android_likeDll_recordedCalls(char* buffer, std::size_t capacity) {
  std::lock_guard lock(android_like::recordMutex());
  const std::string& lines = android_like::recorded();
  if (buffer != nullptr) std::memcpy(buffer, lines.data(), std::min(capacity, lines.size()));
  return lines.size();
}

extern "C" void android_likeDll_clearRecordedCalls() {
  std::lock_guard lock(android_like::recordMutex());
  android_like::recorded().clear();
}
#endif
