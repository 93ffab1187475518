/*
 * Turns the state of live widgets into printed lines by comparing, on each tick(), what a widget
 * shows now with what was last printed for it. Watches live in three maps keyed by id, filled by
 * the caller or by syncWatchList(). The update methods print the differences and raise a shared
 * `capture` flag, which leads to at most one PNG per tick. Key presses and automatic answers both
 * end in pressOn(), which clicks the real button.
 */
#include "platform/ui/terminal/TerminalFrontEnd.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <variant>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/UiWatchList.h"

namespace platform {

namespace {

constexpr int kBarWidth = 30;

// The clamp keeps both counts from going negative, which the cast to size_t would turn into a huge
// length. A value of 0.42 gives 12.6, rounded to 13 '#' and 17 '-'.
std::string barText(float value, int percent) {
  const int filled = static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * kBarWidth));
  std::string s = "[";
  s.append(static_cast<std::size_t>(filled), '#');
  s.append(static_cast<std::size_t>(kBarWidth - filled), '-');
  s += "] " + std::to_string(percent) + "%";
  return s;
}

std::string labelOf(const Button* button) {
  const Text* label = button ? button->label() : nullptr;
  return label ? label->text() : std::string();
}

// Walks depth first and skips a destroyed object with its whole subtree. Inactive objects are
// still collected; updateTexts() decides whether a text is showing.
void collectTexts(SceneObject& object, std::vector<Text*>& out) {
  if (object.isDestroyed()) return;
  for (Text* text : object.getComponents<Text>()) out.push_back(text);
  for (SceneObject* child : object.children()) collectTexts(*child, out);
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalOptions options) : m_options(std::move(options)) {}

TerminalFrontEnd::~TerminalFrontEnd() { detach(); }

std::ostream& TerminalFrontEnd::out() { return m_options.out ? *m_options.out : std::cout; }

void TerminalFrontEnd::attach() {
  // A second attach() keeps the existing hook, so tick() does not run twice in a frame. The hook
  // captures `this`, which is why the destructor detaches.
  if (m_hook) return;
  m_hook = FrameLoop::addHook(Phase::Render, [this] { tick(); });
}

void TerminalFrontEnd::detach() {
  if (!m_hook) return;
  FrameLoop::removeHook(*m_hook);
  m_hook.reset();
}

TerminalFrontEnd::WatchId TerminalFrontEnd::watchText(Ref<Text> text, std::string label, bool capture) {
  // Counting starts at kOwnWatch, so the top bit stays set and syncWatchList() can tell these ids
  // from listed ones. The empty `shown` makes the next tick treat the text as newly seen.
  const WatchId id = ++m_lastId;
  m_texts[id] = TextWatch{std::move(text), std::move(label), capture, std::nullopt};
  return id;
}

TerminalFrontEnd::WatchId TerminalFrontEnd::watchProgress(Ref<ProgressBar> bar, std::string label) {
  const WatchId id = ++m_lastId;
  // No value from 0 up yields a step of -1, so the first tick with the bar visible draws it.
  m_bars[id] = ProgressWatch{std::move(bar), std::move(label), -1, false, -1};
  return id;
}

TerminalFrontEnd::WatchId TerminalFrontEnd::addDialog(DialogView dialog) {
  const WatchId id = ++m_lastId;
  m_dialogs[id] = DialogWatch{std::move(dialog), std::string(), 0, false, std::string()};
  return id;
}

// Ids are unique across the three maps, so at most one erase finds something. An id that came from
// the UiWatchList is added again by the next sync while its entry is still listed.
void TerminalFrontEnd::unwatch(WatchId id) {
  m_texts.erase(id);
  m_bars.erase(id);
  m_dialogs.erase(id);
}

void TerminalFrontEnd::syncWatchList() {
  if (!m_options.useWatchList) return;
  const auto entries = UiWatchList::entries();
  std::vector<WatchId> present;
  for (const auto& [id, entry] : entries) {
    present.push_back(id);
    // A known id keeps its watch untouched; rebuilding it would lose the record of what was
    // printed and print everything again each frame.
    if (m_texts.count(id) || m_bars.count(id) || m_dialogs.count(id)) continue;
    if (const auto* t = std::get_if<WatchedText>(&entry)) {
      m_texts[id] = TextWatch{t->text, t->label, t->capture, std::nullopt};
    } else if (const auto* p = std::get_if<WatchedProgress>(&entry)) {
      m_bars[id] = ProgressWatch{p->bar, p->label, -1, false, -1};
    } else {
      m_dialogs[id] = DialogWatch{std::get<DialogView>(entry), std::string(), 0, false, std::string()};
    }
  }
  // Only ids without the top bit are dropped here; the caller's own watches stay until unwatch().
  auto gone = [&](WatchId id) {
    return (id & kOwnWatch) == 0 && std::find(present.begin(), present.end(), id) == present.end();
  };
  std::erase_if(m_texts, [&](const auto& e) { return gone(e.first); });
  std::erase_if(m_bars, [&](const auto& e) { return gone(e.first); });
  std::erase_if(m_dialogs, [&](const auto& e) { return gone(e.first); });
}

// The order matters. Keys come first, so the effects of a press show in the same tick. Bars come
// after texts and dialogs, because printed lines make an interactive bar redraw below them. The
// frame is written before the automatic answer, so it still shows the dialog that is about to be
// pressed.
void TerminalFrontEnd::tick() {
  syncWatchList();
  readKeys();
  bool capture = false;
  updateTexts(capture);
  updateDialogs(capture);
  updateProgress(capture);
  if (capture && !m_options.framesDir.empty()) writeFrame();
  answerAutomatically();
}

double TerminalFrontEnd::now() const { return m_options.now ? m_options.now() : Time::realTime(); }

void TerminalFrontEnd::answerAutomatically() {
  if (!m_pendingAnswer) return;
  const auto [id, due] = *m_pendingAnswer;
  auto it = m_dialogs.find(id);
  // `shown` is empty once the dialog was hidden or its button pressed, so an answer by key cancels
  // the automatic one.
  if (it == m_dialogs.end() || it->second.shown.empty()) {
    m_pendingAnswer.reset();  // answered or closed meanwhile
    return;
  }
  if (now() < due) return;
  m_pendingAnswer.reset();
  // Counts consecutive answers to one question; a different question sets it back to 0.
  // updateDialogs() derives the next wait from it.
  m_repeats = it->second.question == m_lastAnswered ? m_repeats + 1 : 0;
  m_lastAnswered = it->second.question;
  pressOn(id, 0, true);
}

void TerminalFrontEnd::printLine(const std::string& line) {
  endOpenLine();
  out() << line << '\n';
  out().flush();
  // Only terminal mode forgets the step. In log mode this would repeat every visible bar after
  // each printed line.
  if (m_options.interactive) {
    for (auto& [id, bar] : m_bars) bar.lastStep = -1;  // redraw below the printed line
  }
}

void TerminalFrontEnd::endOpenLine() {
  if (!m_openLine) return;
  out() << '\n';
  m_openLine = false;
}

void TerminalFrontEnd::updateTexts(bool& capture) {
  auto update = [&](TextWatch& watch) {
    const Text* text = watch.text.get();
    if (!text || !text->isActiveInScene()) {
      // Forgetting the text while it is hidden makes it print again when it returns, even if
      // unchanged.
      watch.shown.reset();
      return;
    }
    if (watch.shown && *watch.shown == text->text()) return;
    const bool firstSight = !watch.shown;
    watch.shown = text->text();
    // `shown` now holds an empty string rather than nothing, so a later change prints as usual.
    if (firstSight && watch.shown->empty()) return;  // a text that appears empty has nothing to show yet
    printLine(watch.label + ": " + text->text());
    if (watch.capture) capture = true;
  };
  for (auto& [id, watch] : m_texts) update(watch);
  if (!m_watchAll) return;

  std::vector<Text*> texts;
  for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i) {
    if (Scene* scene = SceneManager::sceneAt(i)) {
      for (SceneObject* root : scene->rootObjects()) collectTexts(*root, texts);
    }
  }
  if (Scene* persistent = SceneManager::persistentScene()) {
    for (SceneObject* root : persistent->rootObjects()) collectTexts(*root, texts);
  }
  // Drops entries whose Text is gone, so the map does not grow as scenes come and go.
  std::erase_if(m_autoTexts, [](const auto& entry) { return !entry.second.text; });
  for (Text* text : texts) {
    bool named = false;
    // A text that also has its own watch prints under that label only, not a second time under its
    // path.
    for (const auto& [id, watch] : m_texts) named = named || watch.text.get() == text;
    if (named) continue;
    // The instance id ties a text to its state from earlier frames. The path is taken once, at
    // first sight, so moving the object later does not change the label.
    auto [it, added] = m_autoTexts.try_emplace(text->instanceId());
    if (added) it->second = TextWatch{Ref<Text>(text), text->sceneObject()->path(), false, std::nullopt};
    update(it->second);
  }
}

// Button numbers are positions in this filtered list, for printing and pressing alike. If the
// first of two buttons is hidden, the second becomes [1].
std::vector<Button*> TerminalFrontEnd::shownButtons(const DialogView& view) {
  std::vector<Button*> out;
  for (const Ref<Button>& ref : view.buttons) {
    Button* button = ref.get();
    if (button && button->isActiveInScene()) out.push_back(button);
  }
  return out;
}

void TerminalFrontEnd::updateDialogs(bool& capture) {
  for (auto& [id, dialog] : m_dialogs) {
    const SceneObject* root = dialog.view.root.get();
    if (!root || !root->isActiveWithParents()) {
      if (dialog.wasOnScreen) capture = true;  // the screen without it
      dialog.wasOnScreen = false;
      dialog.shown.clear();
      continue;
    }
    // Kept apart from `shown`, which pressOn() clears: a dialog closed by a press must still
    // trigger a frame when it disappears.
    dialog.wasOnScreen = true;
    const std::string title = dialog.view.title ? dialog.view.title->text() : std::string();
    const std::string message = dialog.view.message ? dialog.view.message->text() : std::string();
    const std::vector<Button*> buttons = shownButtons(dialog.view);
    // The separator keeps "ab" + "c" distinct from "a" + "bc". Button labels go into the signature
    // only, so a changed label prints the dialog again but still counts as the same question for
    // the auto-yes wait.
    const std::string question = title + '\x1f' + message;
    std::string signature = question;
    std::string keys;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      signature += '\x1f' + labelOf(buttons[i]);
      keys += (i ? "  [" : "[") + std::to_string(i + 1) + "] " + labelOf(buttons[i]);
    }
    if (signature == dialog.shown) continue;
    dialog.shown = signature;
    dialog.question = question;
    // Also rises when only the texts change, so the dialog printed last receives the keys.
    dialog.order = ++m_showCounter;
    printLine("== " + title + " ==");
    printLine(message);
    printLine(keys);
    capture = true;
    if (m_options.autoYes && !buttons.empty()) {
      // Successive waits for one question are 0, 0.5, 1, 2, 4, 8 and then 8 s each time. A
      // question always contains the separator, so it never equals the initial empty
      // m_lastAnswered.
      const double wait = question != m_lastAnswered ? 0.0 : std::min(8.0, 0.5 * std::pow(2.0, m_repeats));
      m_pendingAnswer = {id, now() + wait};
      if (wait > 0) printLine("(auto-yes in " + std::to_string(wait).substr(0, 3) + " s)");
    } else if (m_options.inputFd >= 0 && !m_inputClosed && !buttons.empty()) {
      printLine("(press 1-" + std::to_string(buttons.size()) + ", then Enter)");
    }
  }
}

void TerminalFrontEnd::updateProgress(bool& capture) {
  for (auto& [id, watch] : m_bars) {
    const ProgressBar* bar = watch.bar.get();
    if (!bar || !bar->isActiveInScene()) {
      // Ends the bar's line, so that later output does not continue on it.
      if (watch.visible && m_options.interactive) endOpenLine();
      if (watch.visible) capture = true;
      watch.visible = false;
      watch.lastStep = -1;
      watch.lastTenth = -1;
      continue;
    }
    watch.visible = true;
    const float value = bar->value();
    // The small addend absorbs float error: a product of 28.99999 reads as 29 instead of 28.
    const int percent = static_cast<int>(std::floor(value * 100.0f + 1e-4f));
    // Frames follow tenths in both output modes: 39 to 40 percent moves from 3 to 4 and asks for
    // one.
    if (percent / 10 != watch.lastTenth) {
      watch.lastTenth = percent / 10;
      capture = true;
    }
    if (m_options.interactive) {
      if (percent == watch.lastStep) continue;
      watch.lastStep = percent;
      // The carriage return overwrites the previous bar; m_openLine tells printLine() to end this
      // line first.
      out() << '\r' << watch.label << ' ' << barText(value, percent);
      out().flush();
      m_openLine = true;
      continue;
    }
    const int tenth = percent / 10;
    if (tenth == watch.lastStep) continue;
    watch.lastStep = tenth;
    printLine(watch.label + ' ' + barText(value, percent));
  }
}

// Picks the visible dialog with the highest `order`. One that has not been printed yet still has
// order 0 and loses to any printed one.
TerminalFrontEnd::DialogWatch* TerminalFrontEnd::dialogOnScreen() {
  DialogWatch* top = nullptr;
  for (auto& [id, dialog] : m_dialogs) {
    const SceneObject* root = dialog.view.root.get();
    if (!root || !root->isActiveWithParents()) continue;
    if (!top || dialog.order > top->order) top = &dialog;
  }
  return top;
}

bool TerminalFrontEnd::press(std::size_t index) {
  DialogWatch* dialog = dialogOnScreen();
  if (!dialog) return false;
  for (auto& [id, watch] : m_dialogs) {
    if (&watch == dialog) return pressOn(id, index, false);
  }
  return false;
}

bool TerminalFrontEnd::pressOn(WatchId id, std::size_t index, bool automatic) {
  auto it = m_dialogs.find(id);
  if (it == m_dialogs.end()) return false;
  const std::vector<Button*> buttons = shownButtons(it->second.view);
  if (index >= buttons.size()) return false;
  // Printed before the click, so that whatever the click prints comes after it.
  printLine("> [" + std::to_string(index + 1) + "] " + labelOf(buttons[index]) + (automatic ? " (auto-yes)" : ""));
  // A dialog that comes back with the same texts after the press is a new question.
  it->second.shown.clear();
  // Nothing uses `it` after the click: a handler that calls unwatch() for this dialog would leave
  // it dangling.
  buttons[index]->click();
  return true;
}

void TerminalFrontEnd::readKeys() {
  // Without a dialog the input stays unread, so keys typed early wait for the next one.
  if (m_options.inputFd < 0 || m_inputClosed || !dialogOnScreen()) return;
  for (;;) {
    pollfd fd{m_options.inputFd, POLLIN, 0};
    // A timeout of 0 keeps the frame from blocking. Hang-up and error count as ready, so that
    // read() gets to report the end of the input.
    if (::poll(&fd, 1, 0) <= 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    char buffer[64];
    const ssize_t n = ::read(m_options.inputFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
      // A closed pipe stays ready for ever; the flag stops further polling.
      m_inputClosed = true;
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      // Each digit is a press of its own: "12" presses button 1, then button 2 of whatever dialog
      // is up by then. Newlines and '0' are skipped.
      if (c < '1' || c > '9') continue;
      if (!press(static_cast<std::size_t>(c - '1'))) printLine("(no button " + std::string(1, c) + ")");
    }
    if (n < static_cast<ssize_t>(sizeof buffer)) return;
  }
}

void TerminalFrontEnd::writeFrame() {
  std::error_code ec;
  std::filesystem::create_directories(m_options.framesDir, ec);
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05zu.png", m_framesWritten + 1);
  const std::string path = (std::filesystem::path(m_options.framesDir) / name).string();
  // The count moves only on success, so a failed write leaves no gap and its number is used again.
  // A directory error is not reported by itself; it shows up as a failed write.
  if (ScreenCapture::writePng(path)) ++m_framesWritten;
}

}  // namespace platform
