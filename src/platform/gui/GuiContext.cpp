/*
 * Runs the Dear ImGui frame that the GUI calls draw into. beginFrame feeds in screen size, time
 * and pointer, then opens a full-screen window and the root layout group; endFrame closes what is
 * still open, renders, and hands the element records over as the last frame's. Work that would
 * disturb a frame in progress, such as rebuilding the font atlas, waits until rendering is done.
 * The renderer may be missing, in which case layout and records still run and nothing is drawn.
 */
#include "platform/gui/GuiContext.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "platform/core/Time.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/GuiRenderer.h"
#include "platform/ui/Screen.h"

namespace platform::detail {
namespace {

// Groups and windows not drawn for this many frames forget their measurement.
constexpr std::uint64_t kForgetAfterFrames = 600;

const char* clipboardText(void*) {
  // Dear ImGui receives a bare pointer, so the copy must outlive this function; it stays valid
  // until the next call overwrites it.
  static std::string text;
  text = Clipboard::text();
  return text.c_str();
}
void setClipboardText(void*, const char* text) { Clipboard::setText(text ? text : ""); }

// NoBringToFrontOnFocus keeps this full-screen window behind the GUI's own windows when it is
// clicked.
constexpr ImGuiWindowFlags kScreenFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                          ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                                          ImGuiWindowFlags_NoNav;

}  // namespace

GuiContext::GuiContext() {
  IMGUI_CHECKVERSION();
  m_imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(m_imgui);
  ImGuiIO& io = ImGui::GetIO();
  // Null file names stop Dear ImGui from reading or writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  io.GetClipboardTextFn = clipboardText;
  io.SetClipboardTextFn = setClipboardText;
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowPadding = ImVec2(0, 0);
  style.WindowBorderSize = 0;
  style.WindowRounding = 0;
  style.WindowMinSize = ImVec2(1, 1);
  m_fonts = std::make_unique<GuiFonts>(*io.Fonts, GuiSkin::current().fontSize);
  GuiRenderer::contextChanged(m_rendererContext);
  m_renderer = GuiRenderer::create();
  m_groups.reserve(64);
  records.reserve(256);
  lastRecords.reserve(256);
}

GuiContext::~GuiContext() {
  // The renderer goes while its ImGui context is still alive and current; the context is destroyed
  // last.
  ImGui::SetCurrentContext(m_imgui);
  m_renderer.reset();
  ImGui::DestroyContext(m_imgui);
}

void GuiContext::beginFrame() {
  // A second call in the same frame does nothing, so callers need not check first.
  if (m_inFrame) return;
  ImGui::SetCurrentContext(m_imgui);
  ImGuiIO& io = ImGui::GetIO();
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  io.DisplaySize = ImVec2(width, height);
  // Dear ImGui requires a positive time step, so a zero delta becomes 0.0001 s.
  io.DeltaTime = static_cast<float>(std::max(Time::realDelta(), 1e-4));
  bool pressed = false;
  bool hasPointer = false;
  float wheel = 0;
  const Vector2 pointer = consumePointer(pressed, hasPointer, wheel);
  // Dear ImGui reads -FLT_MAX as "no mouse", so nothing is hovered without a pointer.
  io.MousePos = hasPointer ? ImVec2(pointer.x, pointer.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  io.MouseDown[0] = pressed;
  io.MouseWheel = wheel;
  // The render context may come after the GUI, or go before it.
  if (m_renderer && !m_renderer->onCurrentContext()) m_renderer.reset();
  // Reached only without a renderer; asking whether the context changed avoids retrying a failed
  // creation every frame on the same one.
  if (!m_renderer && GuiRenderer::contextChanged(m_rendererContext)) m_renderer = GuiRenderer::create();
  if (m_renderer) m_renderer->newFrame();
  ImGui::NewFrame();
  ++m_frame;
  records.clear();

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("##screen", nullptr, kScreenFlags);
  GuiGroup root;
  root.kind = GuiGroup::Kind::Root;
  root.id = ImGui::GetID("##screen-layout");
  root.rect = root.inner = root.clip = UiRect{0, 0, width, height};
  root.cursor = 0;
  if (const GuiMeasure* measure = measureOf(root.id); measure && measure->flexUnits > 0) {
    // Shares the room left over in the previous measurement: height 1080, children 980 and two
    // flexible units give 50 pixels each. Content taller than the screen gives 0, not a negative
    // share.
    root.flexShare = std::max(0.0f, height - measure->mainSum) / static_cast<float>(measure->flexUnits);
  }
  m_groups.clear();
  m_groups.push_back(root);
  m_windows.clear();
  m_inFrame = true;
}

void GuiContext::endFrame() {
  if (!m_inFrame) return;
  ImGui::SetCurrentContext(m_imgui);
  // Windows and groups a failed GUI event left open.
  while (!m_windows.empty()) {
    // Closes the groups opened inside this window before its End(), innermost window first, since
    // Dear ImGui needs each Begin matched in reverse order.
    closeTo(m_windows.back().depth);
    m_windows.pop_back();
    ImGui::End();
  }
  closeTo(0);
  ImGui::End();
  ImGui::Render();
  if (m_renderer) m_renderer->draw(ImGui::GetDrawData());
  // Swapping keeps the capacity of both vectors, so steady frames need no new allocation.
  lastRecords.swap(records);
  records.clear();
  // The atlas is locked from NewFrame to Render and the draw data points into its old texture, so
  // the rebuild comes after drawing; the renderer must then upload the new texture.
  if (m_fonts->needsRebuild()) {
    m_fonts->rebuild();
    if (m_renderer) m_renderer->reloadFonts();
  }
  if (m_frame % 256 == 0) {
    // Sweeps every 256 frames: a measurement last stored in frame 100 survives frame 512 and is
    // dropped at 768, as 100 + 600 is below 768.
    std::erase_if(m_measures, [this](const auto& entry) { return entry.second.frame + kForgetAfterFrames < m_frame; });
  }
  m_inFrame = false;
  ++framesEnded;
}

}  // namespace platform::detail
