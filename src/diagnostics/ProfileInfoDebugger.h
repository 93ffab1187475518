// ProfileInfoDebugger: the on-screen debug overlay for testers.
//
// While IsDebugger is on it measures the frame rate once per frame, forces the engine log on
// and draws, in each GUI event, either the small draggable "Statistics" window (one button
// showing the frame rate) or the debugger panel: a title, a toolbar of five pages (Log,
// Memory, Screen, System, Environment; drawn in ProfileInfoDebuggerPages.cpp) and buttons
// that close the overlay or hide the panel.
//
// It keeps the captured log lines (LogInfo) with a counter per class of log type; the list
// holds at most MaxRows lines. Lines reach it through a log capture that is attached while the
// overlay is on: whichever thread writes a line, the capture hands it to the frame thread,
// which alone touches the list and its counters. Lines are shared with the Log page's
// selection, so a selected line the list has dropped stays valid.
//
// Nothing in the launcher creates it: Ins, IsDebugger and MaxRows are for the downloaded code.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/gui/GuiStyle.h"
#include "platform/gui/LogCapture.h"
#include "platform/log/Log.h"
#include "platform/ui/UiGeometry.h"

class ProfileInfoDebugger : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "ProfileInfoDebugger";
  using LogType = platform::LogLevel;
  using TextStyle = platform::TextStyle;

  // One captured log line.
  struct LogInfo {
    std::int32_t uid = 0;  // 1 for the first line this overlay captured, then 2, 3, ...
    std::string condition;
    std::string stackTrace;
    LogType logType = LogType::Log;
    std::chrono::system_clock::time_point logTime;  // when it was captured
  };

  // The overlay, made on a new persistent object "ProfileInfoDebugger" when there is none
  // (or its object was destroyed). Never switches it on.
  static ProfileInfoDebugger* Ins();

  std::int32_t MaxRows = 1000;
  bool IsDebugger = false;

 protected:
  void onCreate() override;
  void update() override;
  void drawGui() override;

 private:
  friend struct ProfileInfoDebuggerTestAccess;

  // Records one log line.
  void LogCallBack(const std::string& condition, const std::string& stackTrace, LogType logType,
                   std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
  bool IsShowLog(LogType logType) const;
  const TextStyle& GetStyle(LogType logType) const;
  void InitStyle();
  void DrawWindow(int windowID);
  void DrawDebugger();
  void DrawLogWindow();
  void DrawStackPanel(float w, float h);
  void DrawMemoryWindow();
  void DrawScreenWindow();
  void DrawSystemWindow();
  void DrawEnviromentWindow();
  void ClearLog();
  // Attaches the capture while the overlay is on (detaches it when off) and takes its lines.
  void TakeCapturedLines();

  static inline platform::Ref<ProfileInfoDebugger> _instance{};
  bool showDebugger = false;
  std::int32_t windowTypeIndex = 0;
  std::array<std::string, 5> debuggerTypeStr{"Log", "Memory", "Screen", "System", "Environment"};
  TextStyle titleStyle;
  TextStyle logStyle_selected;
  TextStyle logStyle_info;
  TextStyle logStyle_warning;
  TextStyle logStyle_error;
  TextStyle stackStyle;
  TextStyle baseStyle;
  std::optional<TextStyle> buttonStyle;
  std::optional<TextStyle> toolbarButton;
  std::optional<TextStyle> toggleButton;
  platform::UiRect windowRect{50, 20, 130, 60};
  bool hasError = false;
  std::deque<std::shared_ptr<LogInfo>> logCache;
  std::shared_ptr<LogInfo> curLog;
  platform::Vector2 logScrollPos{0, 0};
  platform::Vector2 stackScrollPos{0, 0};
  std::int32_t logCounter = 0;
  std::int32_t infoCounter = 0;
  std::int32_t warningCounter = 0;
  std::int32_t errorCounter = 0;
  bool showInfo = true;
  bool showWarning = true;
  bool showError = true;
  static constexpr float scrollSpeed = 0.02f;
  float FPS = 0;
  float updateFpsInterval = 1;
  float fpsCounter = 0;
  float lastUpdateFpsTime = 0;

  std::unique_ptr<platform::LogCapture> m_capture;
};
