// The update screen made from the sample package's template: the state table and done flag,
// the size texts, the shared dialog (texts, button order, hidden second button, hide before
// the callback, replacement by a second call), the deferred version layout and the extras.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "patchway/EnumPatchwayState.h"
#include "platform/core/FrameLoop.h"
#include "platform/ui/UiPlacement.h"

namespace {

using namespace screens_test;
using Patchway::Runtime::EnumPatchwayState;

class NativeUpdateUITest : public ScreensTest {};

TEST_F(NativeUpdateUITest, StateTableSetsTheMessageAndOnlyCompleteRaisesTheDoneFlag) {
  NativeUpdateUI& ui = updateScreen();
  EXPECT_FALSE(ui.UpdateDown());
  struct Row {
    int state;
    const char* message;  // null: unchanged
    bool done;
  };
  const std::vector<Row> rows = {
      {4, "更新完成", true},          {3, "正在更新", false},         {4, "更新完成", true},
      {0, "准备更新", false},         {1, "正在拉取版本信息", false}, {2, "正在检查版本", false},
      {4, "更新完成", true},          {7, nullptr, false},            {-1, nullptr, false},
  };
  std::string previous = ui._message->text();
  for (const Row& row : rows) {
    SCOPED_TRACE("state " + std::to_string(row.state));
    ui.StateChange(static_cast<EnumPatchwayState>(row.state));
    EXPECT_EQ(ui._message->text(), row.message ? row.message : previous);
    EXPECT_EQ(ui.UpdateDown(), row.done);
    previous = ui._message->text();
  }
}

TEST_F(NativeUpdateUITest, SizeTextsOfTheProgressLine) {
  NativeUpdateUI& ui = updateScreen();
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0B"},
      {512, "512B"},
      {1023, "1023B"},
      {1024, "1.00KB"},
      {1536, "1.50KB"},
      {1152, "1.13KB"},  // 1.125: a half goes away from zero
      {1048575, "1024.00KB"},
      {1048576, "1.00MB"},
      {5242880, "5.00MB"},
      {1610612736, "1536.00MB"},
      {UINT64_MAX, "17592186044416.00MB"},  // 2^64 as a float
  };
  for (const auto& [bytes, text] : cases) {
    ui.ShowDownloadProgress(bytes, bytes);
    EXPECT_EQ(ui._message->text(), "正在下载 " + text + "/" + text) << bytes;
  }
  ui.ShowDownloadProgress(512, 2048);
  EXPECT_EQ(ui._message->text(), "正在下载 512B/2.00KB");
}

TEST_F(NativeUpdateUITest, DownloadConfirmAsksWithTwoButtonsThatHideTheDialogFirst) {
  NativeUpdateUI& ui = updateScreen();
  EXPECT_FALSE(dialogShown());  // the dialog starts hidden
  std::vector<std::pair<bool, bool>> answers;  // (answer, dialog shown while answering)

  for (const bool first : {true, false}) {
    ui.DownloadConfirm(2048, [&](bool yes) { answers.emplace_back(yes, dialogShown()); });
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog()._title->text(), "更新提示");
    EXPECT_EQ(dialog()._context->text(), "最新版本有2.00KB资源需要更新(建议使用Wifi网络).\n是否开始下载?");
    EXPECT_EQ(labelOf(*dialog()._btnConfirm), "开始下载");
    EXPECT_EQ(labelOf(*dialog()._btnCancel), "暂不下载");
    EXPECT_TRUE(shown(*dialog()._btnCancel));
    ASSERT_TRUE((first ? dialog()._btnConfirm : dialog()._btnCancel)->click());
    EXPECT_FALSE(dialogShown());
  }
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
}

TEST_F(NativeUpdateUITest, OneButtonDialogsHideTheSecondButton) {
  NativeUpdateUI& ui = updateScreen();
  struct Case {
    const char* name;
    std::function<void(std::function<void()>)> show;
    const char* title;
    const char* text;
    const char* button;
  };
  const std::vector<Case> cases = {
      {"OnError without button text or title", [&](auto cb) { ui.OnError("网络连接失败", std::nullopt, cb); },
       "错误", "网络连接失败", "确定"},
      {"OnError with all four", [&](auto cb) { ui.OnError("拉取清单失败(3)", "重试", cb, "错误"); }, "错误",
       "拉取清单失败(3)", "重试"},
      {"OnError with an empty button text", [&](auto cb) { ui.OnError("m", "", cb, "t"); }, "t", "m", ""},
      {"Confirm", [&](auto cb) { ui.Confirm("提示", "内容", cb); }, "提示", "内容", "确定"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from the two-button dialog, so the second button must really be hidden again.
    ui.DownloadConfirm(1, [](bool) {});
    int calls = 0;
    bool shownDuringCallback = true;
    c.show([&] {
      ++calls;
      shownDuringCallback = dialogShown();
    });
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog()._title->text(), c.title);
    EXPECT_EQ(dialog()._context->text(), c.text);
    EXPECT_EQ(labelOf(*dialog()._btnConfirm), c.button);
    EXPECT_FALSE(shown(*dialog()._btnCancel));
    EXPECT_FALSE(dialog()._btnCancel->click());  // a hidden button does nothing
    ASSERT_TRUE(dialog()._btnConfirm->click());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shownDuringCallback);
    EXPECT_FALSE(dialogShown());
  }
}

TEST_F(NativeUpdateUITest, SecondDialogCallReplacesTheFirstOnesTextsAndCallbacks) {
  NativeUpdateUI& ui = updateScreen();
  std::vector<std::string> calls;
  ui.DownloadConfirm(5242880, [&](bool yes) { calls.push_back(yes ? "confirm:true" : "confirm:false"); });
  ui.OnError("下载资源失败(2)", "重试", [&] { calls.push_back("retry"); }, "错误");
  EXPECT_EQ(dialog()._context->text(), "下载资源失败(2)");
  EXPECT_FALSE(shown(*dialog()._btnCancel));
  ASSERT_TRUE(dialog()._btnConfirm->click());
  EXPECT_EQ(calls, std::vector<std::string>{"retry"});

  // The error's retry opens the download dialog again from inside its callback: it stays up.
  calls.clear();
  ui.OnError("拉取清单失败(3)", "重试", [&] {
    calls.push_back("retry");
    ui.DownloadConfirm(2048, [&](bool yes) { calls.push_back(yes ? "confirm:true" : "confirm:false"); });
  }, "错误");
  ASSERT_TRUE(dialog()._btnConfirm->click());
  EXPECT_TRUE(dialogShown());
  EXPECT_TRUE(shown(*dialog()._btnCancel));
  EXPECT_EQ(dialog()._btnConfirm->onClick().listenerCount(), 1u);
  ASSERT_TRUE(dialog()._btnCancel->click());
  EXPECT_EQ(calls, (std::vector<std::string>{"retry", "confirm:false"}));
}

TEST_F(NativeUpdateUITest, SetVersionSetsTheLinesAtOnceAndLaysThemOutAtTheEndOfTheFrame) {
  NativeUpdateUI& ui = updateScreen();
  frame();  // a first layout with the template's empty lines
  auto* last = platform::UiPlacement::ensure(*ui._lastVersion->sceneObject());
  const auto before = last->offset();

  // Called from an update, as the flow's routine would; watched in the late phases.
  std::vector<float> seenAt;
  platform::FrameLoop::addHook(platform::Phase::Update, [&, calls = 0]() mutable {
    if (calls++ == 0) ui.SetVersion("1.0.12", "1.0.13-long-remote-version");
  });
  platform::FrameLoop::addHook(platform::Phase::AfterUpdates, [&] { seenAt.push_back(last->offset().x); });
  platform::FrameLoop::addHook(platform::Phase::EndOfFrame, [&] { seenAt.push_back(last->offset().x); });
  frame();

  EXPECT_EQ(ui._curVersion->text(), "当前版本:1.0.12");
  EXPECT_EQ(ui._lastVersion->text(), "最新版本:1.0.13-long-remote-version");
  ASSERT_EQ(seenAt.size(), 2u);
  EXPECT_EQ(seenAt[0], before.x);  // not yet after the updates
  EXPECT_EQ(seenAt[1], before.x);  // nor when the end of the frame begins
  // Rebuilt after that: the remote line now starts after the longer local line.
  EXPECT_GT(last->offset().x, before.x);
  const auto cur = platform::UiPlacement::rectOf(ui._curVersion->sceneObject());
  EXPECT_NEAR(platform::UiPlacement::rectOf(last->sceneObject()).x, cur.right() + 28, 0.5);
}

TEST_F(NativeUpdateUITest, ExtrasAndTheProgressBar) {
  NativeUpdateUI& ui = updateScreen();
  ui.ShowTips("正在验证版本...");
  EXPECT_EQ(ui._message->text(), "正在验证版本...");
  ui.ShowDownloadProgress("正在下载可选资源", 10, 20);
  EXPECT_EQ(ui._message->text(), "正在下载可选资源");

  EXPECT_TRUE(shown(*ui._slider));
  ui.HideDownloadProgress();
  EXPECT_FALSE(shown(*ui._slider));
  EXPECT_EQ(ui._slider->value(), 0.0f);  // never filled
}

TEST_F(NativeUpdateUITest, InstanceLivesFromCreationToDestruction) {
  EXPECT_EQ(NativeUpdateUI::Instance(), nullptr);
  NativeUpdateUI& ui = updateScreen();
  EXPECT_EQ(NativeUpdateUI::Instance(), &ui);
  platform::Object::destroy(ui.sceneObject());
  EXPECT_EQ(NativeUpdateUI::Instance(), nullptr);
  frame();
}

}  // namespace
