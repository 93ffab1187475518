// The terminal front end: dialogs answered by auto-yes or by keys on a pipe, text changes
// printed, progress lines, screen frames written on changes, and the frame-loop hook.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWatchList.h"
#include "platform/ui/terminal/TerminalFrontEnd.h"

using namespace platform;

namespace {

// A dialog like the update screen's: each button hides the dialog, then records its answer.
class TerminalTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SceneObject* root = canvas();
    dialog = box("Dialog", root, 10, 10, 300, 200);
    title = box("Title", dialog, 0, 0, 300, 30)->addComponent<Text>();
    message = box("Context", dialog, 0, 30, 300, 100)->addComponent<Text>();
    for (int i = 0; i < 2; ++i) {
      SceneObject* object = box(i == 0 ? "Confirm" : "Cancel", dialog, 10 + 150.0f * static_cast<float>(i), 150, 120, 30);
      buttons[i] = object->addComponent<Button>();
      box("Label", object, 0, 0, 120, 30)->addComponent<Text>()->setText(i == 0 ? "开始下载" : "暂不下载");
      buttons[i]->onClick().addListener([this, i] {
        dialog->setActive(false);
        answers.push_back(i == 0 ? "yes" : "no");
      });
    }
    dialog->setActive(false);
  }

  DialogView view() const { return {Ref<SceneObject>(dialog), title, message, {buttons[0], buttons[1]}}; }
  void show(const std::string& t, const std::string& m) {
    title->setText(t);
    message->setText(m);
    dialog->setActive(true);
  }

  SceneObject* dialog = nullptr;
  Text* title = nullptr;
  Text* message = nullptr;
  Button* buttons[2] = {nullptr, nullptr};
  std::vector<std::string> answers;
  std::ostringstream out;
};

TEST_F(TerminalTest, AutoYesPressesTheFirstButtonOfEveryDialog) {
  double now = 0;
  TerminalFrontEnd front({&out, -1, false, true, "", true, [&] { return now; }});
  front.addDialog(view());
  front.tick();
  EXPECT_TRUE(answers.empty());

  show("更新提示", "最新版本有2.00KB资源需要更新(建议使用Wifi网络).\n是否开始下载?");
  front.tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
  EXPECT_FALSE(dialog->isActive());
  const std::string printed = out.str();
  EXPECT_NE(printed.find("== 更新提示 ==\n最新版本有2.00KB资源需要更新(建议使用Wifi网络).\n是否开始下载?\n"
                         "[1] 开始下载  [2] 暂不下载\n> [1] 开始下载 (auto-yes)\n"),
            std::string::npos)
      << printed;

  // A one-button dialog with the same texts again is the question again: pressed again, after a
  // wait that grows each time it comes back (0.5 s, doubling up to 8 s); a new question at once.
  buttons[1]->sceneObject()->setActive(false);
  show("更新提示", "最新版本有2.00KB资源需要更新(建议使用Wifi网络).\n是否开始下载?");
  front.tick();
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_NE(out.str().find("?\n[1] 开始下载\n(auto-yes in 0.5 s)\n"), std::string::npos) << out.str();
  now = 0.49;
  front.tick();
  EXPECT_EQ(answers.size(), 1u);
  now = 0.5;
  front.tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "yes"}));

  std::vector<double> waits;
  for (int i = 0; i < 6; ++i) {
    show("错误", "下载资源失败(2)");
    const double shownAt = now;
    front.tick();
    while (answers.size() == 2u + static_cast<std::size_t>(i)) {
      now += 0.125;
      front.tick();
    }
    waits.push_back(now - shownAt);
  }
  EXPECT_EQ(waits, (std::vector<double>{0, 0.5, 1, 2, 4, 8}));

  // A dialog that closes before its answer is not answered later.
  show("错误", "下载资源失败(2)");
  front.tick();
  dialog->setActive(false);
  front.tick();
  now += 10;
  front.tick();
  EXPECT_EQ(answers.size(), 8u);
  show("错误", "下载资源失败(3)");
  front.tick();
  EXPECT_EQ(answers.size(), 9u);  // a new question: at once
}

TEST_F(TerminalTest, KeysOnTheInputPressTheNumberedButton) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TerminalFrontEnd front({&out, fds[0], false, false, ""});
  front.addDialog(view());
  show("错误", "网络错误");
  front.tick();  // nothing to read yet: returns without waiting
  EXPECT_TRUE(answers.empty());
  EXPECT_NE(out.str().find("(press 1-2, then Enter)"), std::string::npos);

  ASSERT_EQ(write(fds[1], "2\n", 2), 2);
  front.tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"no"}));

  // Keys while no dialog is up wait for the next one.
  ASSERT_EQ(write(fds[1], "1\n", 2), 2);
  front.tick();
  EXPECT_EQ(answers.size(), 1u);
  show("错误", "网络错误");
  front.tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"no", "yes"}));

  EXPECT_FALSE(front.press(0));  // no dialog up
  close(fds[1]);
  show("错误", "again");
  front.tick();  // end of input: no more reads, no waiting
  EXPECT_EQ(answers.size(), 2u);
  close(fds[0]);
}

TEST_F(TerminalTest, WatchedTextsPrintEachChangeWhileShown) {
  TerminalFrontEnd front({&out, -1, false, false, ""});
  auto* line = box("Message", dialog->parent(), 0, 220, 300, 20)->addComponent<Text>();
  front.watchText(line, "message");
  line->setText("正在检查版本");
  front.tick();
  front.tick();
  line->setText("正在更新");
  front.tick();
  line->sceneObject()->setActive(false);
  line->setText("hidden");
  front.tick();
  EXPECT_EQ(out.str(), "message: 正在检查版本\nmessage: 正在更新\n");

  // Watching all texts labels the others by their path; the named one is not printed twice.
  front.watchAllTexts(true);
  line->sceneObject()->setActive(true);
  title->sceneObject()->parent()->setActive(true);
  title->setText("标题");
  out.str("");
  front.tick();
  const std::string printed = out.str();
  EXPECT_NE(printed.find("message: hidden\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Canvas/Dialog/Title: 标题\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Canvas/Message"), std::string::npos) << printed;
}

TEST_F(TerminalTest, ProgressPrintsAtMostEveryTenthWhenNotATerminal) {
  TerminalFrontEnd front({&out, -1, false, false, ""});
  auto* bar = box("Slider", dialog->parent(), 0, 220, 300, 10)->addComponent<ProgressBar>();
  front.watchProgress(bar, "download");
  for (float v : {0.0f, 0.05f, 0.1f, 0.15f, 0.5f, 0.55f, 0.99f, 1.0f}) {
    bar->setValue(v);
    front.tick();
  }
  EXPECT_EQ(out.str(),
            "download [------------------------------] 0%\n"
            "download [###---------------------------] 10%\n"
            "download [###############---------------] 50%\n"
            "download [##############################] 99%\n"
            "download [##############################] 100%\n");

  std::ostringstream tty;
  TerminalFrontEnd live({&tty, -1, true, false, ""});
  live.watchProgress(bar, "download");
  bar->setValue(0.42f);
  live.tick();
  bar->sceneObject()->setActive(false);
  live.tick();
  EXPECT_EQ(tty.str(), "\rdownload [#############-----------------] 42%\n");
}

TEST_F(TerminalTest, FramesAreWrittenWhenTheMessageOrADialogChanges) {
  ui_test::TempDir dir;
  const auto frames = dir.path() / "frames";
  TerminalFrontEnd front({&out, -1, false, true, frames.string()});
  auto* line = box("Message", dialog->parent(), 0, 220, 300, 20)->addComponent<Text>();
  line->setColor(Color::white());
  front.watchText(line, "message", true);
  front.addDialog(view());

  line->setText("正在拉取版本信息");
  front.tick();
  front.tick();  // unchanged: no frame
  show("更新提示", "是否开始下载?");
  front.tick();
  EXPECT_EQ(front.framesWritten(), 2u);
  front.tick();  // the answer closed the dialog: the screen without it
  EXPECT_EQ(front.framesWritten(), 3u);
  for (const char* name : {"frame-00001.png", "frame-00002.png", "frame-00003.png"}) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load((frames / name).string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << name;
    EXPECT_EQ(w, 320);
    stbi_image_free(pixels);
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
}

// Screens hand their widgets over through the watch list, without knowing the front end.
TEST_F(TerminalTest, WidgetsOnTheWatchListAreShown) {
  UiWatchList::clear();
  auto* line = box("Message", dialog->parent(), 0, 220, 300, 20)->addComponent<Text>();
  const auto lineId = UiWatchList::addText(line, "message", true);
  UiWatchList::addDialog(view());
  TerminalFrontEnd front({&out, -1, false, true, ""});
  line->setText("准备更新");
  show("错误", "网络错误");
  front.tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
  EXPECT_NE(out.str().find("message: 准备更新\n"), std::string::npos) << out.str();

  UiWatchList::remove(lineId);
  line->setText("更新完成");
  front.tick();
  EXPECT_EQ(out.str().find("更新完成"), std::string::npos);

  // Entries of destroyed objects drop out by themselves.
  Object::destroy(dialog);
  EXPECT_TRUE(UiWatchList::entries().empty());
  UiWatchList::clear();
}

TEST_F(TerminalTest, AttachedFrontEndRunsInTheFrameLoop) {
  auto clock = std::make_shared<ManualClock>();
  FrameLoop loop(clock);
  TerminalFrontEnd front({&out, -1, false, true, ""});
  front.addDialog(view());
  front.attach();
  show("更新提示", "是否开始下载?");
  clock->advance(1.0 / 60);
  loop.step();
  EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));

  front.detach();
  show("更新提示", "是否开始下载?");
  clock->advance(1.0 / 60);
  loop.step();
  EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
