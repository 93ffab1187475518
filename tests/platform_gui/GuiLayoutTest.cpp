// The immediate-mode GUI on a real render context: sizes from styles and options, stretching
// and flexible spaces, the press semantics of buttons, repeat buttons, toggles and toolbars,
// scroll views, window dragging, and frames read back as pictures.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiStyle.h"
#include "platform_gui/GuiTestSupport.h"
#include "support/TestFrames.h"

namespace gui_test {
namespace {

using platform::Gui;
using platform::GuiElement;
using platform::GuiInput;
using platform::GuiOptions;
using platform::GuiSkin;
using platform::GuiSystem;
using platform::TextStyle;
using platform::UiRect;
using platform::Vector2;

// Draws one button per case and compares the rectangles afterwards. In the first case the option's
// minimum of 50 overrides the style's fixed 35.
TEST_F(GuiTest, ElementSizesComeFromStyleAndOptions) {
  TextStyle fixed35 = GuiSkin::current().button;
  fixed35.fixedHeight = 35;
  TextStyle fixed50 = GuiSkin::current().button;
  fixed50.fixedHeight = 50;
  struct Case {
    const char* text;
    // A pointer, so the style has to outlive the drawing; the two modified copies are locals of
    // the test for that reason.
    const TextStyle* style;
    GuiOptions options;
    float width;   // expected; 0: not checked
    float height;
  };
  const std::vector<Case> cases = {
      {"min beats fixed height", &fixed35, {.minWidth = 150, .minHeight = 50}, 0, 50},
      {"fixed height alone", &fixed50, {}, 0, 50},
      {"fixed width option", &GuiSkin::current().button, {.width = 120, .height = 50}, 120, 50},
      {"min width of a narrow text", &GuiSkin::current().button, {.minWidth = 300, .expandWidth = false}, 300, 0},
  };
  script->draw = [&] {
    // The column does not expand, so widths come from the cases and not from the window.
    Gui::beginVertical(GuiOptions{.expandWidth = false});
    for (const Case& c : cases) Gui::button(c.text, *c.style, c.options);
    Gui::endVertical();
  };
  frames(2);
  for (const Case& c : cases) {
    // Elements are looked up by their text, so each case needs a text of its own.
    const UiRect rect = drawn(c.text).rect;
    if (c.width > 0) {
      EXPECT_FLOAT_EQ(rect.width, c.width) << c.text;
    }
    if (c.height > 0) {
      EXPECT_FLOAT_EQ(rect.height, c.height) << c.text;
    }
  }
}

// In the first row the space gets 400 - 100 - 100 = 200, which pushes the right button to the
// edge. In the second, two spaces share the 300 - 100 left over, 100 above the button and 100
// below.
TEST_F(GuiTest, StretchingAndFlexibleSpacesShareTheRoomLeft) {
  script->draw = [&] {
    Gui::beginHorizontal(GuiOptions{.width = 400});
    Gui::button("left", GuiOptions{.width = 100});
    Gui::flexibleSpace();
    Gui::button("right", GuiOptions{.width = 100});
    Gui::endHorizontal();
    Gui::beginHorizontal(GuiOptions{.width = 400, .height = 300});
    Gui::beginVertical();
    Gui::flexibleSpace();
    Gui::button("middle", GuiOptions{.width = 100, .height = 100});
    Gui::flexibleSpace();
    Gui::endVertical();
    Gui::endHorizontal();
  };
  frames(3);
  const UiRect left = drawn("left").rect;
  const UiRect right = drawn("right").rect;
  EXPECT_FLOAT_EQ(left.x, 0);
  EXPECT_FLOAT_EQ(right.right(), 400);  // the space took everything between them
  const UiRect middle = drawn("middle").rect;
  // The middle button starts 100 below the top of its row, and the row itself starts one spacing
  // below the first. The tolerance of one allows for rounding.
  EXPECT_NEAR(middle.y - left.bottom(), (300 - 100) / 2.0f + GuiSkin::current().spacing, 1.0f);
}

// Each frame appends a 1 or 0 per button, so the vectors read as a timeline of what the calls
// returned.
TEST_F(GuiTest, ButtonsReportTheClickRepeatButtonsEveryHeldFrame) {
  std::vector<int> clicks;
  std::vector<int> repeats;
  script->draw = [&] {
    clicks.push_back(Gui::button("click", GuiOptions{.width = 100, .height = 40}) ? 1 : 0);
    repeats.push_back(Gui::repeatButton("hold", GuiOptions{.width = 100, .height = 40}) ? 1 : 0);
  };
  frames(2);
  const UiRect hold = drawn("hold").rect;
  const UiRect click = drawn("click").rect;
  // Forget the frames that only settled the layout, so the timeline starts with the press.
  clicks.clear();
  repeats.clear();

  GuiInput::setPointer(centre(hold));
  GuiInput::setPressed(true);
  frames(3);  // held for three frames: true in each, the press frame included
  GuiInput::setPressed(false);
  frame();
  EXPECT_EQ(repeats, (std::vector<int>{1, 1, 1, 0}));

  clicks.clear();
  GuiInput::setPointer(centre(click));
  GuiInput::setPressed(true);
  frames(2);
  GuiInput::setPressed(false);
  // The first of these two frames sees the release and reports the click; the second shows that it
  // is not reported again.
  frames(2);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 0}));  // true in the frame of the release only

  // Pressed elsewhere and released on it: no click.
  clicks.clear();
  // An empty spot away from both buttons. The pointer moves onto the button while still pressed,
  // so the press and the release belong to different places.
  GuiInput::setPointer({600, 400});
  GuiInput::setPressed(true);
  frame();
  GuiInput::setPointer(centre(click));
  frame();
  GuiInput::setPressed(false);
  frame();
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0}));
}

TEST_F(GuiTest, TogglesFlipAndToolbarsSelectTheClickedButton) {
  bool on = false;
  int page = 0;
  const std::array<std::string, 3> pages{"One", "Two", "Three"};
  script->draw = [&] {
    // The caller owns the state: the old value goes in and the new one comes back, so dropping the
    // return value would lose the click.
    on = Gui::toggle(on, "switch", GuiOptions{.minWidth = 120});
    page = Gui::toolbar(page, pages, GuiSkin::current().button, GuiOptions{.minHeight = 60});
  };
  frames(2);
  EXPECT_FALSE(drawn("switch").on);
  EXPECT_TRUE(drawn("One").on);
  EXPECT_FLOAT_EQ(drawn("Two").rect.height, 60);

  click(drawn("switch").rect);
  EXPECT_TRUE(on);
  click(drawn("Three").rect);
  EXPECT_EQ(page, 2);
  // Draw once more with the new page passed in, so the recorded buttons show the selection that
  // the click made.
  frame();
  EXPECT_TRUE(drawn("Three").on);
  EXPECT_FALSE(drawn("One").on);
  click(drawn("switch").rect);
  EXPECT_FALSE(on);
}

TEST_F(GuiTest, ScrollViewsClampTheirOffsetAndLetListsSkipHiddenRows) {
  Vector2 offset{0, 0};
  int built = 0;
  script->draw = [&] {
    // The clamped offset is returned and fed back in the next frame, which is how the test reads
    // the corrections further down.
    offset = Gui::beginScrollView(offset, GuiOptions{.width = 300, .height = 200});
    // Restart the count on each draw, so it holds the rows of the latest one alone.
    built = 0;
    for (int row = 0; row < 100; ++row) {
      const float height = Gui::textHeight(GuiSkin::current().label);
      if (!Gui::isVisible(height)) {
        // A hidden row still takes its height. Without this the content would shrink, and both the
        // scroll range and the positions of later rows would be wrong.
        Gui::space(height);
        continue;
      }
      ++built;
      Gui::label("row " + std::to_string(row));
    }
    Gui::endScrollView();
  };
  frames(2);
  EXPECT_NE(GuiSystem::find("row 0"), nullptr);
  EXPECT_EQ(GuiSystem::find("row 99"), nullptr);
  // Far fewer than 100 labels were built, so rows outside the view were really skipped.
  EXPECT_LT(built, 20);

  offset = {0, 100000};  // beyond the end: clamped to the last row
  frames(2);
  EXPECT_NE(GuiSystem::find("row 99"), nullptr);
  EXPECT_EQ(GuiSystem::find("row 0"), nullptr);
  // The offset has come back from the view by now, so this is the clamped end and no longer
  // 100000.
  const float bottom = offset.y;
  EXPECT_GT(bottom, 0);

  // Negative offsets are clamped to the start on both axes.
  offset = {-50, -50};
  frame();
  EXPECT_EQ(offset.x, 0);
  EXPECT_EQ(offset.y, 0);

  // The pointer goes inside the 300 by 200 view before the wheel turns.
  GuiInput::setPointer({150, 100});
  GuiInput::addWheel(-2);  // towards the bottom
  frame();
  // Starting from 0, two steps move the view by 96, which is 48 a step. A negative wheel value
  // raises the offset.
  EXPECT_FLOAT_EQ(offset.y, 96);
}

TEST_F(GuiTest, WindowsFollowADragOnTheirEmptyPartsOnly) {
  UiRect place{50, 20, 130, 80};
  int presses = 0;
  script->draw = [&] {
    // The window returns its moved rectangle, and storing it is what makes the drag last into the
    // next frame.
    place = Gui::window(1, place, [&](int) {
      if (Gui::button("press", GuiOptions{.width = 100, .height = 30})) ++presses;
      // Asked after the button, so a press that the button has taken is no longer there to start a
      // drag.
      Gui::dragWindow();
    }, "<color=yellow>Title</color>");
  };
  frames(2);
  const UiRect window = drawn("<color=yellow>Title</color>").rect;
  EXPECT_FLOAT_EQ(window.x, 50);
  EXPECT_GE(window.width, 130);

  // Drag from the title strip 40 right and 30 down.
  GuiInput::setPointer({window.x + 5, window.y + 5});
  // The press gets a frame of its own before the pointer moves, so the drag has a starting point
  // to measure from.
  GuiInput::setPressed(true);
  frame();
  GuiInput::setPointer({window.x + 45, window.y + 35});
  frame();
  GuiInput::setPressed(false);
  frame();
  // The pointer went from +5 to +45 and from +5 to +35, so the window moves from (50, 20) to (90,
  // 50).
  EXPECT_FLOAT_EQ(place.x, 90);
  EXPECT_FLOAT_EQ(place.y, 50);

  // A press on the button presses it and leaves the window where it is.
  const UiRect button = drawn("press").rect;
  GuiInput::setPointer(centre(button));
  GuiInput::setPressed(true);
  frame();
  // Moves from the button's centre to another point on it. The window would shift if it followed,
  // and the release still lands on the button, so one press is counted.
  GuiInput::setPointer({button.x + 20, button.y + 10});
  frame();
  GuiInput::setPressed(false);
  frame();
  EXPECT_FLOAT_EQ(place.x, 90);
  EXPECT_EQ(presses, 1);
}

// Draws text in several sizes, colours and scripts, reads the frame back and counts pixels by
// colour inside the rectangles that the layout reported.
TEST_F(GuiTest, FramesReadBackWithTextInTheirOwnColourAndGlyphs) {
  ASSERT_TRUE(true);
  TextStyle big = GuiSkin::current().label;
  big.fontSize = 30;
  big.textColor = {0, 1, 1, 1};
  script->draw = [&] {
    Gui::beginVertical("box", GuiOptions{.width = 400});
    Gui::label("调试 Debugger", big);
    Gui::label("<color=#FF0000><size=24>red</size></color> and white");
    Gui::button("按钮 button");
    Gui::endVertical();
  };
  frames(3);  // the second frame bakes size 30 and the Chinese glyphs; the third draws with them
  ASSERT_TRUE(GuiSystem::hasRenderer());
  const auto picture = GuiSystem::capture(platform::Color::black());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 640);
  EXPECT_EQ(picture->height(), 480);
  // The picture is kept for a person to look at; the test does not compare it.
  GuiSystem::writePng(vexil::test::testFramePath("platform_gui", "texts").string(), platform::Color::black());

  // Cyan pixels inside the title's rectangle, red ones inside the second label's.
  auto count = [&](const UiRect& rect, auto match) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.bottom()); ++y) {
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.right()); ++x) {
        // The pixel holds red in the top byte, then green and blue; the lowest byte is not looked
        // at.
        const std::uint32_t p = picture->pixel(x, y);
        n += match((p >> 24) & 0xff, (p >> 16) & 0xff, (p >> 8) & 0xff) ? 1 : 0;
      }
    }
    return n;
  };
  const UiRect title = drawn("调试 Debugger").rect;
  // Glyph edges blend with the black background, so the test wants strong cyan in a fair number of
  // pixels instead of an exact colour everywhere.
  EXPECT_GT(count(title, [](unsigned r, unsigned g, unsigned b) { return r < 60 && g > 200 && b > 200; }), 100);
  // The lookup text includes the markup, just as it was passed to the label.
  const UiRect second = drawn("<color=#FF0000><size=24>red</size></color> and white").rect;
  EXPECT_GT(count(second, [](unsigned r, unsigned g, unsigned b) { return r > 200 && g < 60 && b < 60; }), 20);
  // A line is taller than its font size, so a height above 30 shows that the larger size reached
  // the layout too.
  EXPECT_GT(title.height, 30);
}

}  // namespace
}  // namespace gui_test
