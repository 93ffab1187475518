// UiWatchList: what the screens tell front ends that do not draw pixels (the terminal front
// end) to show: named texts, progress bars and dialogs. A screen adds its widgets when it is
// created and removes them when it goes (entries whose objects are destroyed drop out by
// themselves). Frame thread only.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/ProgressBar.h"
#include "platform/ui/DialogView.h"

namespace platform {

struct WatchedText {
  Ref<Text> text;
  std::string label;    // "message", "curVersion", ...
  bool capture = false;  // a screen frame is worth keeping on each change (the message line)
};

struct WatchedProgress {
  Ref<ProgressBar> bar;
  std::string label;
};

class UiWatchList {
 public:
  using Id = std::uint64_t;
  using Entry = std::variant<WatchedText, WatchedProgress, DialogView>;

  static Id addText(Ref<Text> text, std::string label, bool capture = false);
  static Id addProgress(Ref<ProgressBar> bar, std::string label);
  static Id addDialog(DialogView dialog);
  static void remove(Id id);
  static void clear();

  // The entries whose widgets still exist, in the order added.
  static std::vector<std::pair<Id, Entry>> entries();
};

}  // namespace platform
