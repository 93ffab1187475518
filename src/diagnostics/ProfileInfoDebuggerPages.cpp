// The debugger panel's five pages: the log list with its filters, scroll buttons and stack
// panel, and the memory, screen, system and environment rows, queried afresh in each event.
#include <algorithm>
#include <string>

#include "diagnostics/DebuggerText.h"
#include "diagnostics/ProfileInfoDebugger.h"
#include "platform/core/Scene.h"
#include "platform/gui/ApplicationInfo.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DisplaySettings.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Profiler.h"
#include "platform/gui/SystemInfo.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Screen.h"

using platform::Gui;
using platform::GuiOptions;
using platform::SystemInfo;
namespace text = diagnostics_text;

namespace {

// "[HH:mm:ss] condition", the text of a row and of the stack panel's first label.
std::string RowText(const ProfileInfoDebugger::LogInfo& line) {
  std::string row(1, '[');
  row += text::ClockText(line.logTime);
  row += "] ";
  row += line.condition;
  return row;
}

// Counts line breaks plus one, so an empty text is 1 line, "a\nb" is 2 and a trailing break adds a
// line. The time prefix from RowText contains no break, so the count for a condition also holds
// for its whole row.
int LineCount(const std::string& textValue) {
  return 1 + static_cast<int>(std::count(textValue.begin(), textValue.end(), '\n'));
}

// For example, "warning" and 3 give "warning [3]".
std::string Counted(const char* label, std::int32_t count) {
  return std::string(label) + " [" + std::to_string(count) + "]";
}

}  // namespace

// The class counters describe the lines in the list, so they are reset together with it.
// logCounter is left running, so lines captured later do not reuse the uids of cleared ones.
// Dropping curLog also removes the stack panel.
void ProfileInfoDebugger::ClearLog() {
  curLog = nullptr;
  warningCounter = 0;
  errorCounter = 0;
  infoCounter = 0;
  hasError = false;
  logCache.clear();
}

// Needs toggleButton and buttonStyle to be filled, which drawGui does before it reaches any page.
// Filters and the clear button come before the list, so a click on them already applies to the
// rows walked in the same event.
void ProfileInfoDebugger::DrawLogWindow() {
  const auto w = static_cast<float>(platform::Screen::width());
  const auto h = static_cast<float>(platform::Screen::height());
  Gui::beginHorizontal();

  // Left column: the filter bar and the list.
  Gui::beginVertical("box");
  Gui::beginHorizontal("box");
  // The number covers all kept lines of the class, whether or not the filter shows them.
  showInfo = Gui::toggle(showInfo, Counted("info", infoCounter), *toggleButton);
  showWarning = Gui::toggle(showWarning, Counted("warning", warningCounter), *toggleButton);
  showError = Gui::toggle(showError, Counted("error", errorCounter), *toggleButton);
  // Applies to the clear button only for this event; drawGui sets the height back to 35 at the
  // start of the next one.
  buttonStyle->fixedHeight = 50;
  if (Gui::button("清理日志", *buttonStyle, GuiOptions{.minWidth = 150, .minHeight = 50})) ClearLog();
  Gui::endHorizontal();
  Gui::beginVertical("box");
  logScrollPos = Gui::beginScrollView(logScrollPos, GuiOptions{.minWidth = w * 0.85f, .minHeight = h * 0.3f});
  // Iterating by reference relies on nothing in the loop adding or removing lines: new ones enter
  // only through TakeCapturedLines, before drawing, and ClearLog has already run above.
  for (const std::shared_ptr<LogInfo>& line : logCache) {
    if (!IsShowLog(line->logType)) continue;
    // Compared by uid; when the selected line has left the list, no row is highlighted although
    // the stack panel still shows it.
    const bool selected = curLog && curLog->uid == line->uid;
    // The selected style and the class styles differ only in colour, so selecting a row does not
    // change its height or shift the rows below.
    const TextStyle& style = selected ? logStyle_selected : GetStyle(line->logType);
    // Every line is walked; only the rows in view are built and drawn.
    const float rowHeight = Gui::textHeight(style, LineCount(line->condition));
    if (!Gui::isVisible(rowHeight)) {
      // An empty space of the same height stands in for the row, so the content keeps its full
      // length and the visible rows keep their positions.
      Gui::space(rowHeight);
      continue;
    }
    // The button call comes first in the condition because it also draws the row; with the
    // operands swapped, the selected row would vanish. Clicking the selected row again changes
    // nothing.
    if (Gui::button(RowText(*line), style) && !selected) curLog = line;
  }
  Gui::endScrollView();
  Gui::endVertical();
  Gui::endVertical();

  // Right column: the list's scroll buttons, acting in every event while held.
  Gui::beginVertical();
  Gui::flexibleSpace();
  if (Gui::repeatButton("<size=24>Up</size>", GuiOptions{.minWidth = 100, .minHeight = 100})) {
    // Each event moves the list by 2 percent of the screen height, 21.6 on a screen 1080 high. The
    // scroll view above has already been drawn, so the new position shows from the next event on.
    logScrollPos.y -= h * scrollSpeed;
  }
  Gui::space(5);
  Gui::beginHorizontal();
  if (Gui::repeatButton("<size=24>Left</size>", GuiOptions{.minWidth = 50, .minHeight = 100})) {
    // Sideways steps use the screen width instead: 38.4 on a screen 1920 wide.
    logScrollPos.x -= w * scrollSpeed;
  }
  if (Gui::repeatButton("<size=24>Right</size>", GuiOptions{.minWidth = 50, .minHeight = 100})) {
    logScrollPos.x += w * scrollSpeed;
  }
  Gui::endHorizontal();
  Gui::space(5);
  if (Gui::repeatButton("<size=24>Down</size>", GuiOptions{.minWidth = 100, .minHeight = 100})) {
    logScrollPos.y += h * scrollSpeed;
  }
  Gui::flexibleSpace();
  Gui::endVertical();

  Gui::endHorizontal();
  // Tested after the list has been drawn, so a row clicked in this event already opens its stack
  // panel, placed below both columns.
  if (curLog) DrawStackPanel(w, h);
}

// curLog must not be null, because the line is dereferenced at once; DrawLogWindow checks it
// before calling.
void ProfileInfoDebugger::DrawStackPanel(float w, float h) {
  // The selection is shared with the list: a line the list has dropped stays shown here.
  const std::shared_ptr<LogInfo> line = curLog;
  // Built once and used for both the label and the clipboard, so the copied text matches what is
  // shown.
  const std::string row = RowText(*line);
  Gui::beginHorizontal();
  Gui::beginVertical("box");
  stackScrollPos = Gui::beginScrollView(stackScrollPos, GuiOptions{.minWidth = w * 0.8f, .minHeight = h * 0.3f});
  Gui::label(row, baseStyle);
  Gui::space(5);
  Gui::label(line->stackTrace, baseStyle);
  Gui::endScrollView();
  Gui::endVertical();

  Gui::beginVertical();
  Gui::flexibleSpace();
  if (Gui::repeatButton("<size=24>Up</size>", GuiOptions{.minWidth = 100, .minHeight = 50})) {
    // Same step as in the list, but kept in its own scroll position, so the two views move
    // independently.
    stackScrollPos.y -= h * scrollSpeed;
  }
  Gui::beginHorizontal();
  if (Gui::repeatButton("<size=24>Left</size>", GuiOptions{.minWidth = 50, .minHeight = 100})) {
    stackScrollPos.x -= w * scrollSpeed;
  }
  if (Gui::repeatButton("<size=24>Right</size>", GuiOptions{.minWidth = 50, .minHeight = 100})) {
    stackScrollPos.x += w * scrollSpeed;
  }
  Gui::endHorizontal();
  if (Gui::repeatButton("<size=24>Down</size>", GuiOptions{.minWidth = 100, .minHeight = 50})) {
    stackScrollPos.y += h * scrollSpeed;
  }
  if (Gui::button("<size=24>复制堆栈信息</size>", GuiOptions{.minWidth = 100, .minHeight = 80})) {
    // Copies the row, a line break and the stack trace, that is, the contents of both labels
    // above.
    platform::Clipboard::setText(row + "\n" + line->stackTrace);
  }
  Gui::flexibleSpace();
  Gui::endVertical();
  Gui::endHorizontal();
}

void ProfileInfoDebugger::DrawMemoryWindow() {
  // One reading serves all the rows, so the figures shown in an event belong together.
  const platform::MemoryReading memory = platform::Profiler::memory();
  // Already in megabytes, so it bypasses the mb conversion below.
  const std::string device = std::to_string(SystemInfo::systemMemorySizeMB());
  // Fractions are dropped, not rounded: 1572864 bytes, one and a half megabytes, shows as 1.
  auto mb = [](std::uint64_t bytes) { return std::to_string(text::WholeMB(bytes)); };
  Gui::beginVertical("Box");
  Gui::label("设备总内存: " + device + "MB", baseStyle);
  Gui::label("总的分配内存: " + mb(memory.totalReserved) + "MB", baseStyle);
  Gui::label("已占用内存: " + mb(memory.totalAllocated) + "MB  /  " + device + "MB", baseStyle);
  Gui::label("空闲中内存: " + mb(memory.totalUnusedReserved) + "MB", baseStyle);
  Gui::label("托管堆总大小: " + mb(memory.managedHeapSize) + "MB", baseStyle);
  Gui::label("托管堆已使用: " + mb(memory.managedUsedSize) + "MB", baseStyle);
  // Shifting right by 20 divides by 1048576, the same divisor WholeMB uses: 4194304 shows as 4.
  Gui::label("临时分配器的内存: " + std::to_string(memory.tempAllocatorSize >> 20) +
                 "MB (临时分配的基于堆栈的运行时分配器的大小)",
             baseStyle);
  Gui::endVertical();
}

void ProfileInfoDebugger::DrawScreenWindow() {
  const int w = platform::Screen::width();
  const int h = platform::Screen::height();
  Gui::beginVertical("Box");
  // The frame rate alone decides this colour; a captured error plays no part here.
  Gui::label(std::string("<color=") + (FPS < 30 ? "#FF0000" : "#00FF00") + ">FPS：" + text::OneDecimal(FPS) +
             "</color>");
  // Shortest form, so a value of 96 appears as "96" without decimals.
  Gui::label("DPI: " + text::FloatText(platform::DisplaySettings::dpi()), baseStyle);
  Gui::label("分辨率: " + std::to_string(w) + " x " + std::to_string(h) + " @ " +
                 std::to_string(platform::DisplaySettings::refreshRate()) + "Hz",
             baseStyle);
  Gui::label("显示区域大小: " + std::to_string(w) + "x" + std::to_string(h), baseStyle);
  // The setting is printed as the plain number it holds, with no unit or special wording.
  Gui::label("超时熄屏: " + std::to_string(platform::DisplaySettings::sleepTimeout()), baseStyle);
  Gui::endVertical();
}

void ProfileInfoDebugger::DrawSystemWindow() {
  // Bound once and reused for all the graphics rows; the other rows query SystemInfo one by one.
  const platform::GraphicsInfo& graphics = SystemInfo::graphics();
  Gui::beginVertical("Box");
  Gui::label("操作系统：" + SystemInfo::operatingSystem(), baseStyle);
  Gui::label("系统内存：" + std::to_string(SystemInfo::systemMemorySizeMB()) + "MB", baseStyle);
  Gui::label("处理器：" + SystemInfo::processorType(), baseStyle);
  Gui::label("处理器数量：" + std::to_string(SystemInfo::processorCount()), baseStyle);
  Gui::label("显卡：" + graphics.deviceName, baseStyle);
  Gui::label("显卡类型：" + std::string(platform::toString(graphics.api)), baseStyle);
  Gui::label("显存：" + std::to_string(graphics.memorySizeMB) + "MB", baseStyle);
  Gui::label("显卡标识：" + std::to_string(graphics.deviceId), baseStyle);
  Gui::label("显卡供应商：" + graphics.deviceVendor, baseStyle);
  Gui::label("显卡供应商标识码：" + std::to_string(graphics.vendorId), baseStyle);
  Gui::label("该显卡所支持的图形API版本: " + graphics.deviceVersion, baseStyle);
  Gui::label("图形设备着色器性能级别: " + std::to_string(graphics.shaderLevel), baseStyle);
  // The literal is made a std::string first because BoolText returns a plain character pointer,
  // and two pointers cannot be joined with +.
  Gui::label(std::string("是否支持内置阴影: ") + text::BoolText(graphics.supportsShadows), baseStyle);
  Gui::label("设备模式：" + SystemInfo::deviceModel(), baseStyle);
  Gui::label("设备名称：" + SystemInfo::deviceName(), baseStyle);
  Gui::label("设备类型：" + std::string(platform::toString(SystemInfo::deviceType())), baseStyle);
  Gui::label("设备标识：" + SystemInfo::deviceUniqueIdentifier(), baseStyle);
  Gui::endVertical();
}

void ProfileInfoDebugger::DrawEnviromentWindow() {
  const platform::render::RenderSettings& render = platform::render::RenderSettings::current();
  // The pointer can be null, in which case the heading below is drawn with an empty scene name.
  const platform::Scene* scene = platform::SceneManager::activeScene();
  Gui::beginHorizontal("box");
  Gui::beginVertical("box");
  Gui::label("当前场景 " + (scene ? scene->name() : std::string()) + " 配置:", baseStyle);
  Gui::label("Quality Level(质量等级): " + std::to_string(render.qualityLevel), baseStyle);
  // An empty material name shows as "None". Wrapping the literal gives both branches of the
  // conditional the string type.
  Gui::label("Skybox Material(天空盒子): " + (render.skyboxMaterial.empty() ? std::string("None") : render.skyboxMaterial),
             baseStyle);
  // Half grey at full alpha reads "RGBA(0.500, 0.500, 0.500, 1.000)".
  Gui::label("Ambient Light(环境光颜色): " + text::ColorText(render.ambientLight), baseStyle);
  Gui::label(std::string("是否开启了雾效:") + text::BoolText(render.fog), baseStyle);
  Gui::label("Fog Mode(雾模式): " + std::string(platform::render::toString(render.fogMode)), baseStyle);
  Gui::label("Fog Color(雾颜色): " + text::ColorText(render.fogColor), baseStyle);
  Gui::label("Fog Density(雾密度): " + text::FloatText(render.fogDensity), baseStyle);
  Gui::label("Fog Start Distance(雾起始距离): " + text::FloatText(render.fogStartDistance), baseStyle);
  Gui::label("Fog End Distance(雾结束距离): " + text::FloatText(render.fogEndDistance), baseStyle);
  Gui::endVertical();
  // A second box inside the same horizontal group, so the application details stand beside the
  // scene's render settings.
  Gui::beginVertical("box");
  Gui::label("项目名称：" + platform::ApplicationInfo::productName(), baseStyle);
  Gui::label("项目包名：" + platform::ApplicationInfo::identifier(), baseStyle);
  Gui::label("项目版本：" + platform::ApplicationInfo::version(), baseStyle);
  Gui::label("引擎版本：" + platform::ApplicationInfo::engineVersion(), baseStyle);
  Gui::label("公司名称：" + platform::ApplicationInfo::companyName(), baseStyle);
  Gui::endVertical();
  Gui::endHorizontal();
}
