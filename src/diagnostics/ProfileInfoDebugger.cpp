/*
 * Collects log lines, measures the frame rate and draws the overlay's outer frame. Both update and
 * drawGui first call TakeCapturedLines, which passes waiting lines to LogCallBack, so the list
 * changes before drawing and not during it. drawGui then prepares the button styles and draws
 * either the small window or the panel, whose toolbar index picks the page. IsDebugger gates all
 * of this and is polled, so a change to it takes effect at the next update or GUI event.
 */
#include "diagnostics/ProfileInfoDebugger.h"

#include <string>

#include "diagnostics/DebuggerText.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/ui/Screen.h"

using platform::Gui;
using platform::GuiOptions;
using platform::GuiSkin;

namespace {

enum class LogClass { Error, Warning, Info };

// Asserts and exceptions count as errors, and so does a value outside the enumeration, since it
// falls through to the last return.
LogClass ClassOf(platform::LogLevel type) {
  switch (type) {
    case platform::LogLevel::Warning: return LogClass::Warning;
    case platform::LogLevel::Log: return LogClass::Info;
    case platform::LogLevel::Error:
    case platform::LogLevel::Assert:
    case platform::LogLevel::Exception: break;
  }
  return LogClass::Error;
}

// A counter raised the way the overlay's numbering runs: past the largest value it wraps
// instead of overflowing.
std::int32_t Raised(std::int32_t value, std::int32_t by = 1) {
  // Unsigned arithmetic wraps where signed overflow would be undefined: 2147483647 raised by 1
  // gives -2147483648. A step of -1 becomes 4294967295, so 5 wraps round to 4.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
}

platform::TextStyle PlainStyle(int fontSize, platform::Color color) {
  platform::TextStyle style;
  style.fontSize = fontSize;
  style.textColor = color;
  return style;
}

}  // namespace

ProfileInfoDebugger* ProfileInfoDebugger::Ins() {
  // The reference also reads as empty after the close button has cleared it, so the next call then
  // builds a second object.
  if (!_instance) {
    platform::SceneObject* object = platform::SceneObject::create(kTypeName);
    object->keepAcrossSceneLoads();
    _instance = object->addComponent<ProfileInfoDebugger>();
  }
  return _instance.get();
}

void ProfileInfoDebugger::onCreate() { InitStyle(); }

void ProfileInfoDebugger::InitStyle() {
  const platform::Color cyan{0, 1, 1, 1};
  const platform::Color white{1, 1, 1, 1};
  titleStyle = PlainStyle(30, cyan);
  titleStyle.bold = true;
  titleStyle.alignment = platform::BoxAlignment::Centre;
  logStyle_selected = PlainStyle(24, cyan);
  logStyle_info = PlainStyle(24, white);
  logStyle_warning = PlainStyle(24, platform::Color{1, 0.92156863f, 0.015686275f, 1});
  logStyle_error = PlainStyle(24, platform::Color{1, 0, 0, 1});
  stackStyle = PlainStyle(24, platform::TextStyle{}.textColor);
  baseStyle = PlainStyle(23, white);
}

bool ProfileInfoDebugger::IsShowLog(LogType logType) const {
  switch (ClassOf(logType)) {
    case LogClass::Error: return showError;
    case LogClass::Warning: return showWarning;
    case LogClass::Info: break;
  }
  return showInfo;
}

// Returns a reference to a member, so later changes to that style show through it.
const platform::TextStyle& ProfileInfoDebugger::GetStyle(LogType logType) const {
  switch (ClassOf(logType)) {
    case LogClass::Error: return logStyle_error;
    case LogClass::Warning: return logStyle_warning;
    case LogClass::Info: break;
  }
  return logStyle_info;
}

void ProfileInfoDebugger::LogCallBack(const std::string& condition, const std::string& stackTrace, LogType logType,
                                      std::chrono::system_clock::time_point when) {
  logCounter = Raised(logCounter);
  auto line = std::make_shared<LogInfo>();
  line->uid = logCounter;
  line->condition = condition;
  line->stackTrace = stackTrace;
  line->logType = logType;
  switch (ClassOf(logType)) {
    case LogClass::Error:
      // Stays set when the error line is later dropped from the list; only ClearLog resets it.
      hasError = true;
      errorCounter = Raised(errorCounter);
      break;
    case LogClass::Warning: warningCounter = Raised(warningCounter); break;
    case LogClass::Info: infoCounter = Raised(infoCounter); break;
  }
  line->logTime = when;
  logCache.push_back(std::move(line));
  // A negative MaxRows counts as 0, because casting it straight to size_t would give a huge limit.
  // With 1000, the 1001st line pushes out the oldest; with 0, the new line itself is dropped again
  // at once.
  if (logCache.size() > static_cast<std::size_t>(MaxRows > 0 ? MaxRows : 0)) {
    // One line out per line in, even when MaxRows was lowered below the length.
    switch (ClassOf(logCache.front()->logType)) {
      // The dropped line's class is counted down, so the counters keep matching the lines still in
      // the list.
      case LogClass::Error: errorCounter = Raised(errorCounter, -1); break;
      case LogClass::Warning: warningCounter = Raised(warningCounter, -1); break;
      case LogClass::Info: infoCounter = Raised(infoCounter, -1); break;
    }
    logCache.pop_front();
  }
}

void ProfileInfoDebugger::TakeCapturedLines() {
  if (IsDebugger && !m_capture) {
    // The callback holds this object's raw pointer, which works because the object owns the
    // capture. As the last declared member it is destroyed first, while the list and counters
    // still exist.
    m_capture = std::make_unique<platform::LogCapture>([this](platform::LogCapture::Line&& line) {
      LogCallBack(line.message, line.stackTrace, line.level, line.time);
    });
  }
  if (!m_capture) return;
  // Delivered before the capture is dropped, so lines written just before switching off still
  // reach the list.
  m_capture->deliver();
  if (!IsDebugger) m_capture.reset();
}

void ProfileInfoDebugger::update() {
  TakeCapturedLines();
  if (!IsDebugger) return;
  fpsCounter += 1;
  const auto now = static_cast<float>(platform::Time::realTimeSinceStart());
  if (now - lastUpdateFpsTime >= updateFpsInterval) {
    // Frames counted over the interval: 60 updates with an interval of 1 give 60. Until the first
    // interval ends FPS is 0.
    FPS = fpsCounter / updateFpsInterval;
    lastUpdateFpsTime = now;
    fpsCounter = 0;
  }
}

void ProfileInfoDebugger::drawGui() {
  TakeCapturedLines();
  if (!IsDebugger) return;
  // Checked in every event, so logging comes back on if other code turns it off while the overlay
  // is in use.
  if (!platform::Log::enabled()) platform::Log::setEnabled(true);

  // The skin's style is copied once into the optional, so the changes below do not alter the skin.
  // The pages dereference these optionals unchecked, so all three must be filled before
  // DrawDebugger runs.
  if (!toolbarButton) toolbarButton = GuiSkin::current().button;
  toolbarButton->fontSize = 24;
  toolbarButton->textColor = platform::Color::white();
  toolbarButton->fixedHeight = 50;
  if (!toggleButton) toggleButton = GuiSkin::current().toggle;
  toggleButton->fontSize = 24;
  toggleButton->textColor = platform::Color::white();
  toggleButton->fixedHeight = 45;
  toggleButton->alignment = platform::BoxAlignment::TopLeft;
  if (!buttonStyle) buttonStyle = GuiSkin::current().button;
  buttonStyle->fontSize = 22;
  buttonStyle->fixedHeight = 35;

  if (showDebugger) {
    DrawDebugger();
    return;
  }
  // Only the size is reset each event; the position returned by the window call is kept, so a
  // dragged window stays where it was put.
  windowRect.width = 130;
  windowRect.height = 80;
  windowRect = Gui::window(
      1, windowRect, [this](int id) { DrawWindow(id); }, "<color=yellow>Statistics</color>",
      GuiOptions{.expandWidth = true, .expandHeight = true});
}

void ProfileInfoDebugger::DrawWindow(int) {
  Gui::beginVertical("box", GuiOptions{.expandHeight = true});
  Gui::beginHorizontal();
  // Exactly 30 is still green, but one captured error keeps the text red at any frame rate until
  // the log is cleared.
  const char* color = (FPS < 30 || hasError) ? "#FF0000" : "#00FF00";
  const std::string text =
      std::string("<color=") + color + "><size=23>FPS:" + diagnostics_text::OneDecimal(FPS) + "</size></color>";
  if (Gui::button(text, GuiOptions{.width = 120, .height = 50})) showDebugger = true;
  Gui::endHorizontal();
  Gui::endVertical();
  Gui::dragWindow();
}

void ProfileInfoDebugger::DrawDebugger() {
  const int w = platform::Screen::width();
  const int h = platform::Screen::height();
  Gui::beginVertical("box", GuiOptions{.minWidth = static_cast<float>(w)});
  Gui::beginVertical("box");
  Gui::label("Debugger", titleStyle);
  // Integer division drops the remainder: a screen 1366 wide gives a minimum width of 136.
  windowTypeIndex = Gui::toolbar(windowTypeIndex, debuggerTypeStr, *toolbarButton,
                                 GuiOptions{.minWidth = static_cast<float>(w / 10), .minHeight = static_cast<float>(h / 18)});
  switch (windowTypeIndex) {
    case 0: DrawLogWindow(); break;
    case 1: DrawMemoryWindow(); break;
    case 2: DrawScreenWindow(); break;
    case 3: DrawSystemWindow(); break;
    case 4: DrawEnviromentWindow(); break;
    default: break;
  }
  Gui::endVertical();
  Gui::space(5);
  Gui::beginHorizontal("box");
  if (Gui::button("<size=30>关闭窗口</size>", GuiOptions{.minWidth = static_cast<float>(w) * 0.3f, .minHeight = 80})) {
    // The component and its object stay: a holder can switch it on again.
    IsDebugger = false;
    // Drawing carries on to the end so that the open layout groups are closed; the log capture is
    // detached at the next TakeCapturedLines. showDebugger is left on, so this overlay reopens as
    // the panel when a holder switches it on.
    _instance = nullptr;
  }
  if (Gui::button("<size=30>隐藏窗口</size>", GuiOptions{.minWidth = static_cast<float>(w) * 0.65f, .minHeight = 80})) {
    showDebugger = false;
  }
  Gui::endHorizontal();
  Gui::endVertical();
}
