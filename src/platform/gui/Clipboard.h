// The system clipboard. The desktop build has no shared clipboard to reach headless, so this
// one lives in the process: what is put on it is what is read back. Safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  static void setText(std::string_view text);
  static std::string text();
};

}  // namespace platform
