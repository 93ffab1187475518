// Internal: the GUI's state for one run of it (GuiSystem's lifetime): the Dear ImGui context,
// the fonts, the layout stack and what each group held last time, the injected input, the
// records of drawn elements and the renderer. Gui.h's calls land here. Frame thread.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gui/GuiFonts.h"
#include "platform/gui/GuiStyle.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/RichText.h"

namespace platform::detail {

class GuiRenderer;

// The injected pointer for the next GUI frame (the wheel steps are taken).
Vector2 consumePointer(bool& pressed, bool& hasPointer, float& wheel);

// What a group (or window, or scroll view's content) held in the last event it was drawn.
struct GuiMeasure {
  float mainSum = 0;   // along its axis: children's sizes and the spacing between them
  float crossMax = 0;  // across: the largest child
  int flexUnits = 0;   // flexible spaces and children that stretch along the axis
  float width = 0;     // its own size as its parent sees it
  float height = 0;
  std::uint64_t frame = 0;
};

// An open group.
struct GuiGroup {
  ImGuiID id = 0;
  bool horizontal = false;
  UiRect rect;   // its place, screen pixels
  UiRect inner;  // its place less the padding: where children go
  UiRect clip;
  float cursor = 0;     // where the next child starts along the axis
  float flexShare = 0;  // extra pixels for each flexible space or stretching child
  bool afterSpace = true;
  int seq = 0;  // numbers the children (their ids)
  // This event's measurement.
  float mainSum = 0;
  float crossMax = 0;
  int flexUnits = 0;
  // How it sizes itself, and what its parent allotted.
  GuiEdges padding;
  GuiOptions options;
  float fixedWidth = 0;
  float fixedHeight = 0;
  float spacingBefore = 0;
  float allottedMain = 0;
  bool stretchMain = false;
  enum class Kind { Root, Group, ScrollContent } kind = Kind::Group;
  // Scroll views: the view and the clip they pushed.
  ImGuiID scrollId = 0;
  UiRect view;
  float viewPrefWidth = 0;
  float viewPrefHeight = 0;
};

// A laid-out text: runs and the size of each line.
struct GuiTextBlock {
  float width = 0;
  float height = 0;
};

class GuiContext {
 public:
  GuiContext();
  ~GuiContext();
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;

  // The context for a Gui call: starts the GUI and its frame when needed. Throws
  // std::logic_error outside a GUI event.
  static GuiContext& forCall();
  // The running context, or null.
  static GuiContext* current();
  static void shutdown();

  // Frame.
  void beginFrame();
  void endFrame();
  bool inFrame() const { return m_inFrame; }

  // Groups.
  void beginGroup(bool horizontal, const TextStyle* style, const GuiOptions& options);
  void endGroup(bool horizontal);
  UiRect window(int id, const UiRect& rect, const std::function<void(int)>& content, std::string_view title);
  void dragWindow();
  Vector2 beginScrollView(Vector2 offset, const GuiOptions& options);
  void endScrollView();
  void space(float pixels);
  void flexibleSpace();
  bool isVisible(float height);
  float textHeight(const TextStyle& style, int lines);

  // Elements.
  enum class Press { Click, Hold };
  void label(std::string_view text, const TextStyle& style, const GuiOptions& options);
  bool button(std::string_view text, const TextStyle& style, const GuiOptions& options, Press press);
  bool toggle(bool value, std::string_view text, const TextStyle& style, const GuiOptions& options);
  int toolbar(int selected, std::span<const std::string> texts, const TextStyle& style, const GuiOptions& options);

  // Records and frames.
  bool recording = false;
  std::vector<GuiRecord> records;
  std::vector<GuiRecord> lastRecords;
  std::uint64_t framesEnded = 0;
  GuiRenderer* renderer() const { return m_renderer.get(); }

 private:
  struct Placed {
    UiRect rect;
    float spacing;
  };
  struct DragState {
    Vector2 grab;  // pointer minus window position at the press
    std::optional<Vector2> position;
  };
  struct WindowState {
    ImGuiID id = 0;
    UiRect rect;
    std::size_t depth = 0;
    std::optional<Vector2> dragged;
  };

  GuiGroup& top() { return m_groups.back(); }
  Placed allocate(GuiGroup& parent, float width, float height, bool stretchWidth, bool stretchHeight, bool isSpace);
  static void measureChild(GuiGroup& parent, float spacing, float width, float height, bool stretchMain);
  GuiGroup openGroup(GuiGroup& parent, bool horizontal, ImGuiID id, const GuiMeasure* measure, const GuiEdges& padding,
                     const GuiOptions& options, float fixedWidth, float fixedHeight);
  void closeGroup(GuiGroup& group);
  void closeTo(std::size_t depth);
  const GuiMeasure* measureOf(ImGuiID id) const;
  void storeMeasure(ImGuiID id, const GuiMeasure& measure);
  ImGuiID nextId();
  bool inView(const UiRect& rect) const;
  void record(GuiElement element, std::string_view text, const UiRect& rect, bool on = false);

  // Text and looks.
  GuiTextBlock layoutText(std::string_view text, const TextStyle& style);
  void drawText(const UiRect& rect, const TextStyle& style);
  void drawLook(GuiLook look, const UiRect& rect, bool hovered, bool held, bool on);
  float lineHeight(int size) const;
  Vector2 elementSize(const GuiTextBlock& text, const TextStyle& style, const GuiOptions& options, float extraWidth);
  bool stretches(std::optional<bool> option, bool styleStretch, bool fixed) const;

  ImGuiContext* m_imgui = nullptr;
  std::unique_ptr<GuiFonts> m_fonts;
  std::unique_ptr<GuiRenderer> m_renderer;
  const void* m_rendererContext = nullptr;  // the render context a renderer was last tried on
  bool m_inFrame = false;
  std::vector<GuiGroup> m_groups;
  std::vector<WindowState> m_windows;
  std::unordered_map<ImGuiID, GuiMeasure> m_measures;
  std::unordered_map<ImGuiID, DragState> m_drags;
  std::uint64_t m_frame = 0;
  // Text laid out by layoutText for the next drawText.
  std::vector<RichRun> m_runs;
  std::vector<float> m_runWidths;
  std::vector<float> m_lineWidths;
  std::vector<float> m_lineHeights;
  std::vector<float> m_lineAscents;
  GuiTextBlock m_block;
};

}  // namespace platform::detail
