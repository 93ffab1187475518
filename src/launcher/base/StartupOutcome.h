// StartupOutcome: how far the start-up got, for the executable's exit code and its last line.
// The hot-update loader marks the hand-over to the downloaded code; the update screen's shared
// dialog notes every dialog it shows and the button pressed on it. Frame thread only.
#pragma once

#include <optional>
#include <string>

namespace Game {

class StartupOutcome {
 public:
  // The launch scene was opened: the downloaded code has taken over.
  static void HandedOver();
  static bool IsHandedOver();

  // A dialog came up (`choice`: it offered two answers).
  static void DialogShown(std::string title, std::string message, bool choice);
  // A button of the dialog last shown was pressed (`second`: the second of two).
  static void DialogAnswered(bool second);

  // The dialog shown last, as "title: message", if any.
  static std::optional<std::string> LastDialog();
  // True when the last answer turned down the offer of a two-answer dialog (such as the
  // download confirmation's "暂不下载"): a quit after it is the user's choice.
  static bool DeclinedLastChoice();

  static void Clear();
};

}  // namespace Game
