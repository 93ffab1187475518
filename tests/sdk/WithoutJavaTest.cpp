// Where no Java VM can be started (this binary points the bridge at a libjvm that does not
// exist): the bridge fails like a missing class, the SDK steps still last one frame, nothing is
// shown and the start-up goes on to the hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/startup/SplashScreen.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Preferences.h"
#include "platform/java/JavaBridge.h"
#include "sdk/KalvoSDK_NativeAPI.h"
#include "sdk/SdkFixture.h"
#include "platform/PlatformSettings.h"

namespace sdk_test {
namespace {

using platform::LogLevel;
using Strings = std::vector<std::string>;

class WithoutJavaTest : public SdkTest {
 protected:
  void SetUp() override {
    static const bool configured = platform::JavaRuntime::configure(
        {.libraries = {"/nonexistent/jdk/lib/server/libjvm.so"}, .classPath = platform::build::kJavaClassPath, .options = {}});
    ASSERT_TRUE(configured);
    SdkTest::SetUp();
  }
};

TEST_F(WithoutJavaTest, EveryUseOfTheBridgeFailsWithTheSameReason) {
  std::string first;
  for (const char* name : {"com.nuvo.zelk.kalvo.DabroSDK", "com.nuvo.zelk.fennic.FennicSDK"}) {
    try {
      platform::JavaClass sdk(name);
      ADD_FAILURE() << "a class without a VM";
    } catch (const platform::JavaError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("no Java VM: libjvm.so could not be loaded (", 0), 0u) << error.what();
      if (first.empty()) first = error.what();
      EXPECT_EQ(error.what(), first);
    }
  }
  EXPECT_FALSE(platform::JavaRuntime::started());
  EXPECT_THROW(platform::JavaRuntime::start(), platform::JavaError);
}

TEST_F(WithoutJavaTest, TheSdkStepsLastOneFrameEachAndTheStartUpGoesOnWithoutAWord) {
  writePackage(1000, "http://127.0.0.1:9",
               R"([{"ProcedureTypeFullName":"Game.Splash.SplashKalvo_SDK","ProcedureJson":""},
                   {"ProcedureTypeFullName":"Game.Splash.Splash_Fennic","ProcedureJson":""},
                   {"ProcedureTypeFullName":"Game.Splash.Splash_OrvikJuHe","ProcedureJson":""}])");
  platform::Preferences::setInt("UserAcceptPrivacy_1000", 1);  // the Orvik gate passes to the SDK
  fs::create_directories(assets() / "Scenes");
  fs::copy_file(fs::path(platform::build::kSourceDir) / "samples/package/Assets/Scenes/Launcher.json",
                assets() / "Scenes/Launcher.json");

  ASSERT_TRUE(platform::SceneManager::loadScene("Scenes/Launcher.json"));
  // Each step starts its bridge and lets the sequence go on one frame later.
  EXPECT_EQ(lines(LogLevel::Log, "KalvoSDK_NativeAPI: OnInit").size(), 1u);
  frame();
  EXPECT_EQ(lines(LogLevel::Log, "FennicNativeSDK: OnInit").size(), 1u);
  frame();
  EXPECT_EQ(lines(LogLevel::Log, "OrvikJuHeNativeSDK: InitSDK").size(), 1u);
  EXPECT_EQ(platform::SceneObject::find("Vexil"), nullptr);
  frame();
  EXPECT_NE(platform::SceneObject::find("Vexil"), nullptr);  // handed over
  frame();

  EXPECT_FALSE(shownDialog());
  EXPECT_TRUE(lines(LogLevel::Error, "Native Init").empty());
  // Nothing of the system speaks of it: the bridges' failed tasks reach the log only as the
  // engine's one entry for a task nobody looked at, with the reason.
  const Strings unobserved = lines(LogLevel::Exception);
  EXPECT_EQ(unobserved.size(), 3u);
  for (const std::string& entry : unobserved) EXPECT_EQ(entry.rfind("no Java VM: ", 0), 0u) << entry;
  // The bridges exist; the game code finds them and their calls fail with the same reason.
  ASSERT_NE(KalvoSDK_NativeAPI::self, nullptr);
  platform::Task<KalvoSDK_NativeAPI::LoginResult> login = KalvoSDK_NativeAPI::self->OnLogin();
  ASSERT_TRUE(login.isFaulted());
  EXPECT_THROW(login.result(), platform::JavaError);
  EXPECT_THROW(KalvoSDK_NativeAPI::self->OnPay("{}"), platform::JavaError);
}

}  // namespace
}  // namespace sdk_test
