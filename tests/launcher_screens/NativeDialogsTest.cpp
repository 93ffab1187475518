// The privacy agreement dialog's answers, the dialog's defaults, the notice line, the start-up
// music, and the hand-over of the dialogs to the terminal front end (what `--yes` presses).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "framework/CDebug.h"
#include "launcher/base/AppEntry.h"
#include "launcher/base/StartBMG.h"
#include "launcher/base/UIGameCopyRight.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "support/AudioOut.h"
#include "platform/log/Log.h"
#include "platform/ui/terminal/TerminalFrontEnd.h"

namespace {

using namespace screens_test;

class NativeDialogsTest : public ScreensTest {
 protected:
  // The dialog is made on first use and found again through self, so calls within a test share one
  // instance.
  NativePrivacyAgreementUI& privacy() {
    if (!NativePrivacyAgreementUI::self) instantiate("NativePrivacyAgreementUI");
    return *NativePrivacyAgreementUI::self;
  }
  platform::DialogView privacyView() { return privacy().dialogView(); }
  bool panelShown() { return privacyView().root->isActive(); }
  std::string label(std::size_t button) {
    auto view = privacyView();
    platform::SceneObject* object = view.buttons[button]->sceneObject();
    return object->children().empty() ? "<none>" : object->getComponentInChildren<platform::Text>(true)->text();
  }
};

TEST_F(NativeDialogsTest, PrivacyDialogStartsHiddenAndAnswersOncePerPress) {
  NativePrivacyAgreementUI& ui = privacy();
  EXPECT_FALSE(panelShown());

  struct Case {
    bool error;       // ShowError instead of Show
    std::size_t press;
    bool expected;
  };
  // ShowError leaves just the second button, and pressing it answers false like a refusal. Button
  // 0 after Show is the one case here that answers true.
  for (const Case c : {Case{false, 0, true}, Case{false, 1, false}, Case{true, 1, false}}) {
    SCOPED_TRACE(std::string(c.error ? "ShowError" : "Show") + " button " + std::to_string(c.press));
    // A fresh list per case; comparing it whole also catches a callback that is called twice.
    std::vector<bool> answers;
    const auto callback = [&](bool accepted) { answers.push_back(accepted); };
    if (c.error) {
      ui.ShowError("隐私协议", "获取协议内容失败！", callback);
    } else {
      ui.Show("用户协议", "请阅读以下条款。", callback);
    }
    auto view = privacyView();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(view.title->text(), c.error ? "隐私协议" : "用户协议");
    EXPECT_EQ(view.message->text(), c.error ? "获取协议内容失败！" : "请阅读以下条款。");
    EXPECT_EQ(shown(*view.buttons[0]), !c.error);
    EXPECT_TRUE(shown(*view.buttons[1]));
    if (c.error) {
      EXPECT_EQ(label(1), "确定");
    } else {
      EXPECT_EQ(label(0), "同意");
      EXPECT_EQ(label(1), "拒绝");
    }
    // click returns false on a hidden button, so this also proves that the button could be
    // pressed.
    ASSERT_TRUE(view.buttons[c.press]->click());
    EXPECT_EQ(answers, std::vector<bool>{c.expected});
    EXPECT_FALSE(panelShown());
  }
}

TEST_F(NativeDialogsTest, PrivacyDialogKeepsOnlyTheLatestCallbackAndHideDropsIt) {
  NativePrivacyAgreementUI& ui = privacy();
  std::vector<std::string> calls;
  ui.Show("t", "c", [&](bool) { calls.push_back("first"); });
  ui.Show("t", "c", [&](bool) { calls.push_back("second"); });
  ASSERT_TRUE(privacyView().buttons[0]->click());
  EXPECT_EQ(calls, std::vector<std::string>{"second"});

  // After Hide the panel is up again without a callback: a press only hides it.
  ui.Show("t", "c", [&](bool) { calls.push_back("dropped"); });
  ui.Hide();
  // The panel is raised by hand, since Show would store a new callback and so mask whether Hide
  // had dropped the old one.
  privacyView().root->setActive(true);
  ASSERT_TRUE(privacyView().buttons[1]->click());
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_FALSE(panelShown());
}

// Labels left out fall back to the defaults, but an empty string is a label of its own and stays
// empty.
TEST_F(NativeDialogsTest, ConfirmDialogDefaultsItsButtonLabels) {
  Game::NativeConfirmUI& ui = dialog();
  ui.Set("标题", "内容");
  EXPECT_EQ(labelOf(*ui._btnConfirm), "确定");
  EXPECT_EQ(labelOf(*ui._btnCancel), "取消");
  ui.Set("标题", "内容", "", "");
  EXPECT_EQ(labelOf(*ui._btnConfirm), "");
  EXPECT_EQ(labelOf(*ui._btnCancel), "");
}

TEST_F(NativeDialogsTest, NoticeLineClearsItsNoticeAtCreationAndLogsWhatIsSet) {
  auto config = std::make_shared<Game::Package::PackageInfo>();
  config->PackageID = 1007;
  Game::AppEntry::PkgConfig(config);

  UIGameCopyRight& line = *updateScreen()._copyright;
  EXPECT_EQ(line.CopyRight->text(), "");
  std::vector<std::string> logged;
  // Listens at the plain Log level alone. SetTip runs under it as well, so the single expected
  // line also shows that SetTip logs nothing there.
  const auto id = platform::Log::addListener([&](const platform::LogEntry& e) {
    if (e.level == platform::LogLevel::Log) logged.emplace_back(e.message);
  });
  line.SetCopyText("© Vexil");
  line.SetTip("抵制不良游戏");
  // Removed before the list it writes to goes out of scope.
  platform::Log::removeListener(id);
  // Sets up the second half, where no configuration is live, and leaves none behind for later
  // tests.
  Game::AppEntry::PkgConfig(nullptr);

  EXPECT_EQ(line.CopyRight->text(), "© Vexil");
  EXPECT_EQ(line.Tip->text(), "抵制不良游戏");
  EXPECT_EQ(logged, std::vector<std::string>{"包号：1007|父级：Copyright|版权：© Vexil"});

  // Without a live configuration (the downloaded code may call it early): the text, and an error.
  std::vector<std::string> errors;
  const auto errorsId = platform::Log::addListener([&](const platform::LogEntry& e) {
    if (e.level == platform::LogLevel::Error) errors.emplace_back(e.message);
  });
  line.SetCopyText("© Vexil 2");
  platform::Log::removeListener(errorsId);
  EXPECT_EQ(line.CopyRight->text(), "© Vexil 2");
  EXPECT_EQ(errors, std::vector<std::string>{"UIGameCopyRight.SetCopyText: no live package configuration; the "
                                             "notice text is set without its info line"});
}

TEST_F(NativeDialogsTest, StartUpMusicPlaysAndStops) {
  testsupport::audioOutFile();  // played into the test's WAV output
  instantiate("StartBMG");
  ASSERT_TRUE(StartBMG::self);
  auto* source = StartBMG::self->getComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  // Creating the object must not start the music; it waits for Play and then loops until Stop.
  EXPECT_FALSE(source->isPlaying());
  StartBMG::self->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop());
  StartBMG::self->Stop();
  EXPECT_FALSE(source->isPlaying());
  platform::AudioDevice::shared().close();
}

TEST_F(NativeDialogsTest, TerminalAutoYesPressesTheFirstButtonOfTheScreensDialogs) {
  // The screens put their dialogs and texts on the watch list themselves.
  std::ostringstream out;
  platform::TerminalOptions options;
  options.out = &out;
  // There is no input to read, so an answer can come from autoYes alone.
  options.inputFd = -1;
  options.autoYes = true;
  platform::TerminalFrontEnd terminal(options);
  // Attached before the screens are made, so that the terminal is there when they register their
  // dialogs.
  terminal.attach();
  updateScreen();
  privacy();

  std::vector<std::string> answers;
  updateScreen().DownloadConfirm(2048, [&](bool yes) { answers.push_back(yes ? "download" : "later"); });
  // Gives the terminal a frame to press the button before the privacy dialog opens, so one dialog
  // is up at a time and the order of the answers is fixed.
  frame();
  privacy().Show("用户协议", "条款", [&](bool yes) { answers.push_back(yes ? "agree" : "refuse"); });
  frame();
  terminal.detach();

  EXPECT_EQ(answers, (std::vector<std::string>{"download", "agree"}));
  EXPECT_FALSE(dialogShown());
  EXPECT_FALSE(panelShown());
  // The texts must have been printed too: the first dialog's title and its first button, then the
  // second dialog's title.
  EXPECT_NE(out.str().find("更新提示"), std::string::npos);
  EXPECT_NE(out.str().find("开始下载"), std::string::npos);
  EXPECT_NE(out.str().find("用户协议"), std::string::npos);
}

}  // namespace
