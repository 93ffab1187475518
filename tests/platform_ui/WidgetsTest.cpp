// Buttons (listeners, label), layout groups (positions after a rebuild), and UI data built
// from JSON through the type registry.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/log/Log.h"
#include "platform/types/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiOpacity.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Drives widgets through their public calls on small trees built with canvas() and box(), on an
// engine reset before each test. The button tests click and record which listeners ran. The layout
// tests set up a group or fitter, ask for a rebuild and only then read the new positions with
// UiPlacement::rectOf, because changing a text or a setting does not move anything by itself. The
// data test goes the other way round: JSON becomes a template, the template a live tree, and the
// registry's type information writes a widget back as JSON.
class ButtonTest : public ui_test::UiTest {};
class LayoutTest : public ui_test::UiTest {};
class UiDataTest : public ui_test::UiTest {};

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemoved) {
  auto* object = box("Confirm", canvas(), 0, 0, 100, 30);
  auto* button = object->addComponent<Button>();
  std::vector<int> calls;
  // The returned id is the handle for removing this one listener later.
  const auto first = button->onClick().addListener([&] { calls.push_back(1); });
  button->onClick().addListener([&] { calls.push_back(2); });

  EXPECT_TRUE(button->click());
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  EXPECT_TRUE(button->onClick().removeListener(first));
  // An id is good for one removal; using it again reports false and leaves the other listener in
  // place.
  EXPECT_FALSE(button->onClick().removeListener(first));
  button->click();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));

  button->onClick().removeAllListeners();
  EXPECT_EQ(button->onClick().listenerCount(), 0u);
  // The result tells whether the button accepted the click, not whether anything listened: it is
  // true with an empty list.
  EXPECT_TRUE(button->click());
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ButtonTest, HiddenOrNonInteractableButtonsDoNotClick) {
  auto* object = box("Confirm", canvas(), 0, 0, 100, 30);
  auto* button = object->addComponent<Button>();
  int calls = 0;
  button->onClick().addListener([&] { ++calls; });

  // Hiding the parent is enough to refuse the click, although the button's own object was never
  // deactivated.
  object->parent()->setActive(false);
  EXPECT_FALSE(button->click());
  object->parent()->setActive(true);
  button->setInteractable(false);
  EXPECT_FALSE(button->click());
  button->setInteractable(true);
  EXPECT_TRUE(button->click());
  // The two refused clicks must not have reached the listener, so the accepted one is the first to
  // count.
  EXPECT_EQ(calls, 1);
}

// A dialog's button hides the dialog and calls back; the callback may re-wire the same
// button for the next question while the click is still running.
TEST_F(ButtonTest, ListenerMayRewireTheButtonDuringItsClick) {
  auto* object = box("Confirm", canvas(), 0, 0, 100, 30);
  auto* button = object->addComponent<Button>();
  std::vector<std::string> calls;
  button->onClick().addListener([&] {
    calls.push_back("first question");
    // This removes the listener that is running right now, and the next line still uses its
    // captures, so the click has to keep the running callable alive until it returns.
    button->onClick().removeAllListeners();
    button->onClick().addListener([&] { calls.push_back("second question"); });
  });
  button->onClick().addListener([&] { calls.push_back("second listener"); });

  button->click();
  // A click works with the listeners present when it began: the removed second listener still
  // runs, and the one just added waits for the next click.
  EXPECT_EQ(calls, (std::vector<std::string>{"first question", "second listener"}));
  button->click();
  EXPECT_EQ(calls.back(), "second question");
  // The new listener does not rewire anything, so it is still the sole entry after the second
  // click.
  EXPECT_EQ(button->onClick().listenerCount(), 1u);
}

TEST_F(ButtonTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
  auto* button = box("Confirm", canvas(), 0, 0, 100, 30)->addComponent<Button>();
  std::vector<std::string> logged;
  const auto logId = Log::addListener([&](const LogEntry& e) { logged.emplace_back(e.message); });
  bool secondRan = false;
  button->onClick().addListener([] { throw std::runtime_error("listener failed"); });
  button->onClick().addListener([&] { secondRan = true; });

  button->click();
  // The log listener holds a reference to the local vector, so it is removed before the ASSERT
  // below can leave the test early.
  Log::removeListener(logId);
  EXPECT_TRUE(secondRan);
  ASSERT_FALSE(logged.empty());
  // The exception's text has to appear in the first logged message, whatever wording surrounds it.
  EXPECT_NE(logged.front().find("listener failed"), std::string::npos);
}

TEST_F(ButtonTest, LabelIsTheTextOnTheFirstChild) {
  auto* object = box("Cancel", canvas(), 0, 0, 100, 30);
  auto* button = object->addComponent<Button>();
  EXPECT_EQ(button->label(), nullptr);

  auto* labelObject = box("Label", object, 0, 0, 100, 30);
  auto* label = labelObject->addComponent<Text>();
  // Icon carries a Text as well, so the order of the children, not the mere presence of a Text,
  // picks the label.
  box("Icon", object, 0, 0, 10, 10)->addComponent<Text>();
  EXPECT_EQ(button->label(), label);

  // A first child without a text gives no label, even when a later child has one.
  labelObject->setParent(nullptr);
  // With Label detached, Icon is the first child; label() has to look at the current children
  // instead of returning the pointer it gave before.
  EXPECT_NE(button->label(), label);
}

struct StackCase {
  const char* name;
  LayoutAxis axis;
  BoxAlignment alignment;
  std::vector<UiRect> expected;  // the three shown children, in order
};

// In the vertical centred case the column is 20 + 30 + 10 plus two gaps of 4, 68 pixels, in an
// inner height of 190, so it starts at 5 + (190 - 68) / 2 = 66. The lower-right row needs 198
// pixels but has 180, so it starts at 190 - 198 = -8: children that do not fit keep their sizes
// and stick out.
TEST_F(LayoutTest, RebuildPlacesShownChildrenInOrder) {
  // Group at (0,0) 200x200, padding l10 r10 t5 b5, spacing 4; children 50x20, 80x30, (hidden), 60x10.
  const std::vector<StackCase> cases = {
      {"vertical upper left", LayoutAxis::Vertical, BoxAlignment::TopLeft,
       {{10, 5, 50, 20}, {10, 29, 80, 30}, {10, 63, 60, 10}}},
      {"vertical middle center", LayoutAxis::Vertical, BoxAlignment::Centre,
       {{75, 66, 50, 20}, {60, 90, 80, 30}, {70, 124, 60, 10}}},
      {"horizontal upper left", LayoutAxis::Horizontal, BoxAlignment::TopLeft,
       {{10, 5, 50, 20}, {64, 5, 80, 30}, {148, 5, 60, 10}}},
      {"horizontal lower right", LayoutAxis::Horizontal, BoxAlignment::BottomRight,
       {{-8, 175, 50, 20}, {46, 165, 80, 30}, {130, 185, 60, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's tree, so every case starts with a single group.
    Engine::reset();
    auto* group = box("Group", canvas(), 0, 0, 200, 200);
    auto* layout = group->addComponent<LayoutGroup>();
    layout->setAxis(c.axis);
    layout->setChildAlignment(c.alignment);
    layout->setPadding({10, 10, 5, 5});
    layout->setSpacing(4);
    // The offsets of 99 match no expected position, so a child the rebuild fails to place shows up
    // as a mismatch.
    auto* a = box("A", group, 99, 99, 50, 20);
    auto* b = box("B", group, 99, 99, 80, 30);
    // If the hidden child took part, its 500 pixels and an extra gap would push D far from its
    // expected place.
    box("Hidden", group, 99, 99, 500, 500)->setActive(false);
    auto* d = box("D", group, 99, 99, 60, 10);

    layout->rebuildLayoutImmediate();
    const std::vector<UiRect> got = {UiPlacement::rectOf(a), UiPlacement::rectOf(b), UiPlacement::rectOf(d)};
    EXPECT_EQ(got, c.expected);
  }
}

// The version lines: two texts side by side, each as wide as its text. New, longer texts
// move the second line only once the layout is rebuilt.
TEST_F(LayoutTest, TextWidthsDrivePositionsAfterRebuild) {
  auto* node = box("versionNode", canvas(), 0, 0, 300, 40);
  auto* layout = node->addComponent<LayoutGroup>();
  layout->setAxis(LayoutAxis::Horizontal);
  layout->setSpacing(8);
  // The group now sets each child's width from its text, replacing the 10 pixels given to the
  // boxes below.
  layout->setSizesChildWidth(true);
  auto* cur = box("cur", node, 0, 0, 10, 20)->addComponent<Text>();
  auto* last = box("last", node, 0, 0, 10, 20)->addComponent<Text>();
  cur->setText("当前版本:1.0");
  last->setText("最新版本:1.0");
  layout->rebuildLayoutImmediate();
  const float before = UiPlacement::rectOf(last->sceneObject()).x;
  EXPECT_GT(cur->preferredWidth(), 0);
  // The second text starts where the first one ends plus the spacing of 8; the group has no
  // padding here.
  EXPECT_FLOAT_EQ(before, cur->preferredWidth() + 8);

  cur->setText("当前版本:1.0.12345");
  // Setting a longer text leaves the placement stale until the rebuild on the next line, so
  // callers have to ask for one.
  EXPECT_FLOAT_EQ(UiPlacement::rectOf(last->sceneObject()).x, before);
  LayoutGroup::rebuildLayoutImmediate(*node);
  EXPECT_FLOAT_EQ(UiPlacement::rectOf(last->sceneObject()).x, cur->preferredWidth() + 8);
  EXPECT_GT(UiPlacement::rectOf(last->sceneObject()).x, before);
  EXPECT_FLOAT_EQ(UiPlacement::rectOf(cur->sceneObject()).width, cur->preferredWidth());
}

TEST_F(LayoutTest, NestedGroupFittedToContentIsPlacedByItsNewSize) {
  auto* outer = box("Outer", canvas(), 0, 0, 200, 300);
  outer->addComponent<LayoutGroup>()->setSpacing(2);
  auto* inner = box("Inner", outer, 0, 0, 200, 5);
  auto* innerLayout = inner->addComponent<LayoutGroup>();
  innerLayout->setFitToContent(true);
  box("Row1", inner, 0, 0, 100, 15);
  box("Row2", inner, 0, 0, 100, 15);
  auto* after = box("After", outer, 0, 0, 100, 10);

  LayoutGroup::rebuildLayoutImmediate(*outer);
  // The inner group must be fitted before the outer one places its children: two rows of 15 make
  // it 30 high, and After lands at 30 + 2 = 32. With the old height of 5 it would land at 7.
  EXPECT_EQ(UiPlacement::rectOf(inner), (UiRect{0, 0, 100, 30}));
  EXPECT_EQ(UiPlacement::rectOf(after), (UiRect{0, 32, 100, 10}));
}

// The privacy dialog's content: a wrapped text whose rectangle grows to hold it.
TEST_F(LayoutTest, SizeFitterGrowsAWrappedTextDownwards) {
  auto* content = box("Content", canvas(), 0, 0, 100, 10);
  auto* text = content->addComponent<Text>();
  text->setFontSize(20);
  text->setText("一二三四五六七八九十一二三四五");  // three lines of five at 100 pixels
  auto* fitter = content->addComponent<FitToContent>();
  fitter->setVerticalFit(FitMode::ContentSize);

  LayoutGroup::rebuildLayoutImmediate(*content);
  const UiRect fitted = UiPlacement::rectOf(content);
  EXPECT_FLOAT_EQ(fitted.width, 100);
  // preferredHeight() measures the text unwrapped, as one line, so the three wrapped lines need
  // three times that.
  EXPECT_FLOAT_EQ(fitted.height, 3 * text->preferredHeight());
  // The box has its pivot at the top-left corner, so the added height goes below and the top edge
  // stays at 0.
  EXPECT_FLOAT_EQ(fitted.y, 0);

  fitter->setHorizontalFit(FitMode::ContentSize);
  LayoutGroup::rebuildLayoutImmediate(*content);
  // With both directions fitted, the width is settled first: the text gets its full unwrapped
  // width, no longer wraps at 100, and the height falls back to one line.
  EXPECT_FLOAT_EQ(UiPlacement::rectOf(content).width, text->preferredWidth());
  EXPECT_FLOAT_EQ(UiPlacement::rectOf(content).height, text->preferredHeight());
}

TEST_F(UiDataTest, TemplateBuildsWidgetsWithFieldsFilledByName) {
  const char* json = R"({
    "name": "Dialog", "components": [{"type": "platform.Canvas", "fields": {"sortingOrder": 3}}],
    "children": [{
      "name": "Confirm",
      "components": [
        {"type": "platform.UiPlacement", "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 0, "y": 0},
                                                       "pivot": {"x": 0, "y": 0},
                                                       "offset": {"x": 12, "y": 34},
                                                       "sizeAdjust": {"x": 120, "y": 40}}},
        {"type": "platform.Image", "fields": {"color": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 1}}},
        {"type": "platform.UiOpacity", "fields": {"alpha": 0.25}},
        {"type": "platform.Button", "fields": {"interactable": false}},
        {"type": "platform.LayoutGroup", "fields": {"axis": "Horizontal", "spacing": 6,
                                                     "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}}}
      ],
      "children": [{"name": "Label", "components": [
        {"type": "platform.Text", "fields": {"text": "确定", "fontSize": 20, "alignment": "Centre",
                                             "wrap": false, "color": {"r": 1, "g": 1, "b": 1, "a": 1}}}]}]
    }]})";
  auto tmpl = ObjectTemplate::fromJson("Dialog", json);
  SceneObject* root = tmpl->instantiate();
  // ASSERT rather than EXPECT, because the lines below dereference the root.
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getComponent<Canvas>()->sortingOrder(), 3);
  SceneObject* confirm = root->findChild("Confirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(UiPlacement::rectOf(confirm), (UiRect{12, 34, 120, 40}));
  EXPECT_EQ(confirm->getComponent<Image>()->color(), (Color{0.2f, 0.4f, 0.6f, 1}));
  // The colour's alpha of 1 is multiplied by the 0.25 of the UiOpacity on the same object.
  EXPECT_FLOAT_EQ(confirm->getComponent<Image>()->effectiveAlpha(), 0.25f);
  auto* button = confirm->getComponent<Button>();
  EXPECT_FALSE(button->interactable());
  auto* layout = confirm->getComponent<LayoutGroup>();
  // The JSON gives the axis as the name "Horizontal", which loading has to turn into the
  // enumeration value.
  EXPECT_EQ(layout->axis(), LayoutAxis::Horizontal);
  EXPECT_FLOAT_EQ(layout->spacing(), 6);
  EXPECT_FLOAT_EQ(layout->padding().bottom, 4);
  // Finding the label also proves that the nested child was built and attached under the button.
  Text* label = button->label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "确定");
  EXPECT_EQ(label->fontSize(), 20);
  EXPECT_EQ(label->alignment(), BoxAlignment::Centre);
  EXPECT_FALSE(label->wrap());

  // The field tables write what they read, enumerations by name.
  const TypeInfo* textType = TypeRegistry::shared().find("platform.Text");
  ASSERT_NE(textType, nullptr);
  EXPECT_TRUE(TypeRegistry::shared().derivesFrom("platform.Text", "platform.Graphic"));
  // Writes the live label's current values. The checks look for fragments, so the order of the
  // fields does not matter, but a space after a colon would break them.
  const std::string written = textType->toJson(*label);
  EXPECT_NE(written.find(R"("alignment":"Centre")"), std::string::npos) << written;
  EXPECT_NE(written.find(R"("text":"确定")"), std::string::npos) << written;
}

}  // namespace
