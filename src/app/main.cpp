#include "platform/log/Log.h"

int main() {
  platform::Log::installConsole();
  platform::Log::write(platform::LogLevel::Log, "vexil: nothing to run yet");
  return 0;
}
