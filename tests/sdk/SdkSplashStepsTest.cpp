// The three SDK splash steps with a real Java VM: each starts its bridge in its first advance and
// ends in its second; and the app's first scene with [image, Orvik step, image], where the
// second image begins one frame after the first ends and the hand-over and the version check
// go ahead while the privacy dialog is open.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "launcher/base/SplashProcedure.h"
#include "launcher/base/SplashProcedureConfig.h"
#include "launcher/startup/SplashScreen.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Texture.h"
#include "platform/io/Preferences.h"
#include "platform/routine/Task.h"
#include "platform/types/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "sdk/SdkFixture.h"
#include "vexil/BuildSettings.h"

namespace sdk_test {
namespace {

using platform::LogLevel;
using Strings = std::vector<std::string>;

const fs::path kSampleSource = fs::path(vexil::build::kSourceDir) / "samples";

class SdkSplashTest : public JavaSdkTest {};

TEST_F(SdkSplashTest, EachStepStartsItsBridgeInItsFirstAdvanceAndEndsInItsSecond) {
  struct Case {
    const char* type;
    const char* json;
    const char* name;
    Strings calls;
  };
  const Case cases[] = {
      {"Game.Splash.SplashKalvo_SDK", "", "Kalvo", {"DabroSDK.intSDK()"}},
      {"Game.Splash.Splash_Fennic", "", "Fennic", {R"(FennicSDK.checkPermission(["android.permission.INTERNET"]))"}},
      {"Game.Splash.Splash_OrvikJuHe", "", "Orvik聚合",
       {"OrvikSDK.setListenerObject(OrvikJuHeSDKObj)", "OrvikSDK.init()"}},
      {"Game.Splash.SplashKalvo_SDK", R"({"name":"渠道"})", "渠道", {"DabroSDK.intSDK()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.json);
    TearDown();
    SetUp();
    writePackage(1000, "http://127.0.0.1:9");
    platform::Preferences::setInt("UserAcceptPrivacy_1000", 1);  // the Orvik gate passes at once

    Game::Splash::SplashProcedureConfig config;
    config.ProcedureTypeFullName = c.type;
    config.ProcedureJson = c.json;
    std::unique_ptr<Game::Splash::SplashProcedure> step = config.CreateInstance(nullptr);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->ToJson(), std::string(R"({"ProcedureTypeFullName":")") + c.type +
                                  R"(","ProcedureJson":"{\"name\":\")" + c.name + R"(\"}"})");

    platform::Routine play = step->Play();
    EXPECT_TRUE(stub().calls().empty());
    ASSERT_TRUE(play.moveNext());
    EXPECT_EQ(stub().calls(), c.calls);
    // The bridge's task, yielded as a plain value (one frame), neither awaited nor looked at.
    const auto* task = std::any_cast<platform::Task<>>(&play.current());
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->isDone());
    EXPECT_FALSE(play.moveNext());
  }
}

class FirstSceneTest : public JavaSdkTest {
 protected:
  void TearDown() override {
    server.reset();
    JavaSdkTest::TearDown();
  }
  std::optional<devtest::DevServer> server;
};

TEST_F(FirstSceneTest, TheImageAfterAnOrvikStepBeginsOneFrameLaterAndTheStartUpGoesOnWhileTheDialogIsOpen) {
  const fs::path replies = privacyReplies(
      folder, R"({"code":0,"msg":"ok","data":{"title":"隐私政策","content":"请阅读。","usercontent":""}})");
  fs::copy_file(kSampleSource / "replies/version-ok/versionEvent_comparision.json",
                replies / "versionEvent_comparision.json");
  server.emplace(devtest::DevServerOptions{.root = folder.path(), .replies = replies});
  fs::create_directories(assets() / "Scenes");
  fs::copy_file(kSampleSource / "package/Assets/Scenes/Launcher.json", assets() / "Scenes/Launcher.json");
  const std::string image = R"({"ProcedureTypeFullName":"Game.Splash.Splash_Image","ProcedureJson":)";
  std::ofstream(assets() / "PackageInfo.json")
      << R"({"PackageID": 1000, "WebServer": ")" << server->baseUrl() << R"(", "SplashConfig": [)" << image
      << R"("{\"m_screenSpritePath\":\"Art/Splash/logo.png\",\"Duration\":0.25}"},)"
      << R"({"ProcedureTypeFullName":"Game.Splash.Splash_OrvikJuHe","ProcedureJson":""},)" << image
      << R"("{\"m_screenSpritePath\":\"Art/Splash/health.png\",\"Duration\":0.5}"}],)"
      << R"("PatchDownloadRoot": ")" << server->baseUrl() << R"(", "PatchDownloadSub": "release"})";

  ASSERT_TRUE(platform::SceneManager::loadScene("Scenes/Launcher.json"));
  auto* splash = platform::SceneObject::find("Splash")->getComponent<Game::Splash::SplashScreen>();
  ASSERT_NE(splash, nullptr);
  const platform::Ref<platform::Image> screen = splash->ScreenImg;
  auto spriteShown = [&] {
    return screen && screen->sceneObject()->isActive() && screen->sprite() ? screen->sprite()->name() : std::string();
  };

  // Frame by frame until the second image shows: the last frame of the first image, the frame
  // the Orvik step starts in, the first frame of the second image.
  int frameIndex = 0;
  int lastLogo = -1;
  int gateStarted = -1;
  while (spriteShown() != "health") {
    ASSERT_LT(frameIndex, 120);
    if (spriteShown() == "logo") lastLogo = frameIndex;
    if (gateStarted < 0 && !lines(LogLevel::Log, "OrvikJuHeNativeSDK: InitSDK").empty()) gateStarted = frameIndex;
    frame();
    ++frameIndex;
  }
  ASSERT_GE(lastLogo, 0);
  EXPECT_EQ(gateStarted, lastLogo + 2);  // one frame with the image hidden, then the image step ends
  EXPECT_EQ(frameIndex, gateStarted + 1);  // the Orvik step lasts one frame

  // The gate's request and dialog, while the second image holds (game time paused).
  ASSERT_TRUE(waitUntil([&] { return shownDialog().has_value(); }, std::chrono::seconds(60), true));
  EXPECT_EQ(shownDialog()->title, "隐私政策");
  EXPECT_EQ(spriteShown(), "health");

  // The hand-over and the version check go ahead with the dialog open.
  ASSERT_TRUE(framesUntil([] { return platform::SceneObject::find("Vexil") != nullptr; }, 120));
  ASSERT_TRUE(waitUntil([&] { return server->requestCount("/versionEvent/comparision") == 1; }));
  EXPECT_TRUE(shownDialog().has_value());
  EXPECT_EQ(platform::SceneObject::find("OrvikJuHeSDKObj"), nullptr);
  EXPECT_EQ(server->requestCount("/privacy"), 1u);
}

}  // namespace
}  // namespace sdk_test
