// TerminalFrontEnd: the UI on a text terminal, for the desktop demo. It shows what the
// screens put on the UiWatchList, and what it is told to watch itself. Once per frame (a
// render-phase hook, or tick() by hand) it
//   - prints each change of the watched texts ("<label>: <text>") while they are shown;
//     watchAllTexts() watches every Text of the open scenes, labelled by object path;
//   - draws watched progress bars as a terminal bar: redrawn in place on a terminal, else a
//     line at most every 10%;
//   - prints each registered dialog when it comes up or its texts change (title, message,
//     "[1] <label>  [2] <label>") and presses button N when key N arrives on the input
//     (read without blocking on the frame thread: a terminal or a pipe), or the first button in
//     auto-yes mode: a new question at once, the same question again after a longer wait each
//     time (0.5 s, doubling up to 8 s), so a fault that keeps coming back is not retried at
//     full speed;
//   - in frames-dir mode writes a PNG of the screen whenever what it shows changes: a text
//     watched with `capture`, a dialog coming up, changing or closing, a progress bar coming
//     up, going or moving by a tenth (<dir>/frame-00001.png, ...).
// Frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/ui/DialogView.h"
#include "platform/ui/ProgressBar.h"

namespace platform {

struct TerminalOptions {
  std::ostream* out = nullptr;  // null: standard output
  int inputFd = 0;              // keys come from here (non-blocking reads); -1: no input
  bool interactive = false;     // the output is a terminal: progress bars redraw in place
  bool autoYes = false;         // press the first button of every dialog
  std::string framesDir;        // non-empty: write screen PNGs here on changes
  bool useWatchList = true;     // also show what the screens put on the UiWatchList
  std::function<double()> now = nullptr;  // seconds, for the auto-yes waits; null: the engine's real time
};

class TerminalFrontEnd {
 public:
  using WatchId = std::uint64_t;

  explicit TerminalFrontEnd(TerminalOptions options = {});
  ~TerminalFrontEnd();
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  // Runs tick() in every frame's render phase until detach() (or destruction).
  void attach();
  void detach();

  // Prints the text's changes under `label`; `capture` also writes a frame on each change.
  WatchId watchText(Ref<Text> text, std::string label, bool capture = false);
  // Also prints changes of every other Text of the open scenes (label: the object's path).
  void watchAllTexts(bool on) { m_watchAll = on; }
  WatchId watchProgress(Ref<ProgressBar> bar, std::string label);
  WatchId addDialog(DialogView dialog);
  // Stops a watch of any kind.
  void unwatch(WatchId id);

  // One pass: input, dialogs, texts, progress bars.
  void tick();
  // Presses button `index` (0-based among the shown buttons) of the dialog on screen (the
  // one that came up last). False when no dialog is up or it has no such button.
  bool press(std::size_t index);
  // Frames written in frames-dir mode so far.
  std::size_t framesWritten() const { return m_framesWritten; }

 private:
  struct TextWatch {
    Ref<Text> text;
    std::string label;
    bool capture = false;
    std::optional<std::string> shown;  // what was printed last; empty while hidden
  };
  struct ProgressWatch {
    Ref<ProgressBar> bar;
    std::string label;
    int lastStep = -1;     // last printed percent (terminal) or tenth (log)
    bool visible = false;
    int lastTenth = -1;    // last tenth a frame was written for
  };
  struct DialogWatch {
    DialogView view;
    std::string shown;  // signature of what was printed; empty while hidden
    std::uint64_t order = 0;  // when it came up, for the key target
    bool wasOnScreen = false;
    std::string question;  // title and message of what is shown
  };

  std::ostream& out();
  void syncWatchList();
  void readKeys();
  void updateDialogs(bool& capture);
  void answerAutomatically();
  double now() const;
  void updateTexts(bool& capture);
  bool pressOn(WatchId id, std::size_t index, bool automatic);
  void updateProgress(bool& capture);
  void printLine(const std::string& line);
  void endOpenLine();
  void writeFrame();
  static std::vector<Button*> shownButtons(const DialogView& view);
  DialogWatch* dialogOnScreen();

  TerminalOptions m_options;
  std::optional<FrameLoop::HookId> m_hook;
  // Own watches get ids with the top bit set; the UiWatchList's keep theirs.
  static constexpr WatchId kOwnWatch = WatchId{1} << 63;
  WatchId m_lastId = kOwnWatch;
  std::uint64_t m_showCounter = 0;
  std::map<WatchId, TextWatch> m_texts;
  std::map<WatchId, ProgressWatch> m_bars;
  std::map<WatchId, DialogWatch> m_dialogs;
  bool m_watchAll = false;
  // Auto-yes: the question answered last and how often in a row, and the dialog waiting for
  // its answer (with its due time).
  std::string m_lastAnswered;
  int m_repeats = 0;
  std::optional<std::pair<WatchId, double>> m_pendingAnswer;
  std::map<std::int64_t, TextWatch> m_autoTexts;  // by instance id, for watchAllTexts
  bool m_openLine = false;                         // a progress bar line is being redrawn
  bool m_inputClosed = false;
  std::size_t m_framesWritten = 0;
};

}  // namespace platform
