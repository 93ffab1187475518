// The splash sequence frame by frame on the manual clock: step building from the package
// configuration, the image fade, steps played back to back, the hand-over to "Vexil", and
// what happens with a missing or broken configuration.
#include "launcher/startup/SplashScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "framework/LogCapture.h"
#include "framework/ProcedureComponent.h"
#include "launcher/LauncherFixture.h"
#include "launcher/base/AppEntry.h"
#include "launcher/base/StartupFailure.h"
#include "launcher/startup/Splash_Image.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "vexil/BuildSettings.h"

namespace {

using Game::Splash::SplashScreen;
using vexil_test::LauncherTest;

// What one frame left on the screen: the image shown or not, its opacity, its sprite's name.
struct Seen {
  bool shown;
  float alpha;
  std::string sprite;
  bool handedOver;
};

// ProcedureJson is a JSON text kept inside a JSON string, so the step's JSON has to be escaped
// once: {"Duration": 2} goes in as {\"Duration\": 2}. Newlines, quotes and backslashes are
// handled, so the argument must hold no other control characters, such as tabs.
std::string imageStep(const std::string& json) {
  std::string escaped;
  for (char c : json) {
    // A raw line break is not allowed inside a JSON string. Raw literals that run over two source
    // lines, as in the two-second fade, come through here.
    if (c == '\n') {
      escaped += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return R"({"ProcedureTypeFullName": "Game.Splash.Splash_Image", "ProcedureJson": ")" + escaped + "\"}";
}

class SplashTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    writeRootTemplate();
    writeSplashImage("logo");
    writeSplashImage("health");
  }

  void writeConfig(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& entry : entries) list += (list.empty() ? "" : ",") + entry;
    writeAsset("PackageInfo.json", R"({"PackageID": 1000, "SplashConfig": [)" + list + "]}");
  }

  // The first scene as the app package has it: a canvas with the hidden full-screen image,
  // then the splash object. Returns the splash (which may already have handed over).
  platform::Ref<SplashScreen> startSplash() {
    auto* canvas = platform::SceneObject::create("Canvas");
    canvas->addComponent<platform::Canvas>();
    auto* imageObject = platform::SceneObject::create("ScreenImg");
    imageObject->setParent(canvas);
    // Hidden from the start, so a first record with shown set proves that the creation step turned
    // the image on.
    imageObject->setActive(false);
    image = imageObject->addComponent<platform::Image>();

    auto splash = std::make_unique<SplashScreen>();
    // Both references are set before attach, because attaching already runs the splash's creation
    // step. With no steps to play, the hand-over itself happens in there and needs the template.
    splash->Vexil = platform::Resources::load<platform::ObjectTemplate>("Vexil");
    splash->ScreenImg = image.get();
    splashObject = platform::SceneObject::create("Splash");
    return platform::Ref<SplashScreen>(static_cast<SplashScreen*>(splashObject->attach(std::move(splash))));
  }

  Seen seen() const {
    const platform::Image* img = image.get();
    return {img->sceneObject()->isActive(), img->rendererAlpha(),
            img->sprite() != nullptr ? img->sprite()->name() : std::string(),
            platform::SceneObject::find("Vexil") != nullptr};
  }

  // Runs frames of `dt` seconds and records each, the creation step first.
  std::vector<Seen> play(int frames, double dt) {
    // Record 0 is the state before the first frame, so the result has frames + 1 entries: play(8,
    // 0.25) gives nine, and index i is the state after i frames.
    std::vector<Seen> all{seen()};
    for (int i = 0; i < frames; ++i) {
      frame(dt);
      all.push_back(seen());
    }
    return all;
  }

  platform::Ref<platform::Image> image;
  platform::Ref<platform::SceneObject> splashObject;
};

void expectFrames(const std::vector<Seen>& actual, const std::vector<Seen>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(actual[i].shown, expected[i].shown);
    // Rows that expect a hidden image carry alpha 0 as a filler; the opacity left behind there is
    // not checked.
    if (expected[i].shown) {
      EXPECT_NEAR(actual[i].alpha, expected[i].alpha, 1e-5);
    }
    EXPECT_EQ(actual[i].sprite, expected[i].sprite);
    EXPECT_EQ(actual[i].handedOver, expected[i].handedOver);
  }
}

// An empty ProcedureJson is not an error: the step plays with its default fields. The 0.625 comes
// from a cubic segment between value 0 with slope 2 and the flat peak of value 1; halfway along
// that half-second segment it gives 0.5 + 2 * 0.5 / 8 = 0.625, and the falling half mirrors it.
TEST_F(SplashTest, AnImageStepWithEmptyJsonPlaysTheDefaultOneSecondFade) {
  writeConfig({R"({"ProcedureTypeFullName": "Game.Splash.Splash_Image", "ProcedureJson": ""})"});
  auto splash = startSplash();
  ASSERT_TRUE(splash);
  ASSERT_EQ(splash->Steps().size(), 1u);
  // Default curve (0,0) (0.5,1) (1,0) with smoothed tangents: 0.625 at a quarter and three quarters.
  // The creation step runs outside a frame (time step 0), so t stays 0 for frame 1 too.
  expectFrames(play(8, 0.25), {{true, 0, "", false},
                               {true, 0, "", false},
                               {true, 0.625f, "", false},
                               {true, 1, "", false},
                               {true, 0.625f, "", false},
                               {true, 0, "", false},  // t = 1.0 = Duration still fades
                               {false, 0, "", false},  // hidden, one more frame
                               {false, 0, "", true},   // step over: hand-over in the same frame
                               {false, 0, "", true}});
}

// Opacity runs from StartAlpha to EndAlpha by the curve's value at t / Duration, so t = 0.5 of 2
// seconds gives 1 + (0 - 1) * 0.25 = 0.75.
TEST_F(SplashTest, FadeOutOverTwoSecondsOnALinearCurveAndHeldWhileGameTimeIsPaused) {
  writeConfig({imageStep(R"({"m_screenSpritePath": "Art/Splash/logo.png", "StartAlpha": 1, "EndAlpha": 0,
                             "Duration": 2, "Curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}})")});
  startSplash();
  auto frames = play(2, 0.5);
  // A frame draws the fade at the current t and then adds its time step. The last frame of play
  // drew t = 0.5 and moved t on to 1, so the paused frames show 0.5, not 0.75.
  platform::Time::setTimeScale(0);  // paused game time holds the fade at t = 1
  for (int i = 0; i < 3; ++i) {
    frame(0.5);
    EXPECT_NEAR(seen().alpha, 0.5f, 1e-5);
  }
  platform::Time::setTimeScale(1);
  auto rest = play(5, 0.5);
  // rest[0] repeats the last paused frame, so it is left out. Three records from before the pause
  // and five from after it make the eight rows below.
  frames.insert(frames.end(), rest.begin() + 1, rest.end());
  expectFrames(frames, {{true, 1, "logo", false},
                        {true, 1, "logo", false},
                        {true, 0.75f, "logo", false},
                        {true, 0.5f, "logo", false},
                        {true, 0.25f, "logo", false},
                        {true, 0, "logo", false},
                        {false, 0, "logo", false},
                        {false, 0, "logo", true}});
}

TEST_F(SplashTest, StepsPlayBackToBackAndUnknownEntriesAreSkipped) {
  writeConfig({imageStep(R"({"m_screenSpritePath": "Art/logo.png", "Duration": 0.5})"),
               R"({"ProcedureTypeFullName": "Game.Splash.NoSuchStep", "ProcedureJson": "{}"})",
               R"({"ProcedureJson": "{}"})",
               imageStep(R"({"m_screenSpritePath": "health", "Duration": 0.5})")});
  vexil_test::LogCapture log;
  auto splash = startSplash();
  ASSERT_EQ(splash->Steps().size(), 2u);
  EXPECT_TRUE(log.entries().empty());  // skipped without a log line
  // The first step shows t = 0 twice, as the creation step adds no time. The second begins inside
  // an ordinary frame of 0.25 seconds, so it shows t = 0 once and its peak comes one frame later.
  // Hidden frames keep the old sprite until the next step sets its own.
  expectFrames(play(10, 0.25), {{true, 0, "logo", false},
                                {true, 0, "logo", false},
                                {true, 1, "logo", false},  // t = 0.25 of 0.5: the curve's middle
                                {true, 0, "logo", false},
                                {false, 0, "logo", false},
                                {true, 0, "health", false},  // the second begins as the first ends
                                {true, 1, "health", false},
                                {true, 0, "health", false},
                                {false, 0, "health", false},
                                {false, 0, "health", true},
                                {false, 0, "health", true}});
}

// With nothing to play, the root exists when startSplash returns, so the checks on it come before
// any frame is run.
TEST_F(SplashTest, NoEntriesHandOverWithinTheCreationStep) {
  // The template names its object otherwise: the hand-over names the new object itself.
  writeRootTemplate("Root template");
  for (const char* config : {R"({"PackageID": 1})", R"({"PackageID": 1, "SplashConfig": []})"}) {
    SCOPED_TRACE(config);
    writeAsset("PackageInfo.json", config);
    startSplash();
    platform::SceneObject* root = platform::SceneObject::find("Vexil");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getComponent<Game::AppEntry>(), nullptr);
    EXPECT_TRUE(root->isPersistent());
    EXPECT_EQ(platform::SceneObject::find("Root template"), nullptr);
    EXPECT_FALSE(splashObject);  // destroyed
    frame();
    EXPECT_EQ(platform::SceneObject::find("Splash"), nullptr);
    // The root is persistent and would stay for the next pass, where find would return it and hide
    // a hand-over that failed.
    platform::Object::destroy(root);
    frame();
  }
}

TEST_F(SplashTest, AfterTheHandOverTheRootRunsItsProceduresAndTheSplashIsGone) {
  writeConfig({imageStep(R"({"m_screenSpritePath": "logo", "Duration": 0.25})")});
  startSplash();
  for (int i = 0; i < 6; ++i) frame();
  platform::SceneObject* root = platform::SceneObject::find("Vexil");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(platform::SceneObject::find("Splash"), nullptr);
  EXPECT_FALSE(image->sceneObject()->isActive());
  ASSERT_NE(Game::AppEntry::Procedure(), nullptr);
  EXPECT_EQ(Game::AppEntry::Procedure()->Procedures().size(), 1u);
  EXPECT_NE(Game::AppEntry::Procedure()->CurrentProcedure(), nullptr);
  EXPECT_FALSE(Game::StartupFailure::Reason().has_value());
}

TEST_F(SplashTest, AMissingSpriteLeavesTheImageWithoutOneButTheFadeRuns) {
  writeConfig({imageStep(R"({"m_screenSpritePath": "Art/none.png", "Duration": 0.5})")});
  startSplash();
  auto frames = play(3, 0.25);
  // Index 2 is t = 0.25 of 0.5, the peak of the default curve. Full opacity there shows that the
  // fade is not cut short by the missing sprite.
  EXPECT_EQ(frames[2].sprite, "");
  EXPECT_TRUE(frames[2].shown);
  EXPECT_NEAR(frames[2].alpha, 1.0f, 1e-5);
}

TEST_F(SplashTest, BrokenInputStopsTheStartUpWithAReasonOrSkipsTheStep) {
  struct Case {
    const char* name;
    std::optional<std::string> config;  // nothing: no file at all
    bool keepTemplate;
    std::string reasonPart;             // empty: no failure
    std::size_t steps;
  };
  // A missing file and an empty one give the same reason, while text that is present but
  // unreadable names the file. In the missing template case the empty SplashConfig brings the
  // hand-over into the creation step, so the failure shows without running a frame.
  const Case cases[] = {
      {"missing file", std::nullopt, true, "no package configuration", 0},
      {"empty file", std::string(), true, "no package configuration", 0},
      {"not JSON", std::string("{\"PackageID\": "), true, "PackageInfo.json cannot be read: not JSON", 0},
      {"JSON array", std::string(R"([{"PackageID": 1000}])"), true, "PackageInfo.json cannot be read: expected", 0},
      {"missing root template", std::string(R"({"SplashConfig": []})"), false, "\"Vexil\" is missing", 0},
      {"step JSON broken", "{\"SplashConfig\": [" + imageStep("{\"Duration\": ") + "," + imageStep("{}") + "]}", true,
       "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game::StartupFailure::Clear();
    std::filesystem::remove(folder / "Assets" / "PackageInfo.json");
    if (c.config) writeAsset("PackageInfo.json", *c.config);
    if (!c.keepTemplate) std::filesystem::remove(folder / "Resources" / "Vexil.json");
    // Comes after the file changes and before startSplash, so the case does not work with a
    // template loaded earlier.
    platform::Resources::clear();
    vexil_test::LogCapture log;
    auto splash = startSplash();
    // Broken step JSON costs that step alone: one error is logged and the valid entry after it
    // remains, hence one step.
    if (c.reasonPart.empty()) {
      EXPECT_FALSE(Game::StartupFailure::Reason().has_value());
      ASSERT_TRUE(splash);
      EXPECT_EQ(splash->Steps().size(), c.steps);
      EXPECT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.entries()[0].level, platform::LogLevel::Error);
    } else {
      ASSERT_TRUE(Game::StartupFailure::Reason().has_value());
      EXPECT_NE(Game::StartupFailure::Reason()->find(c.reasonPart), std::string::npos) << *Game::StartupFailure::Reason();
      EXPECT_TRUE(platform::Application::quitRequested());
      EXPECT_EQ(platform::SceneObject::find("Vexil"), nullptr);
    }
    // Failed cases leave a quit request behind and one has deleted the template, so engine and
    // template are restored for the next case.
    platform::Engine::reset();
    writeRootTemplate();
  }
}

TEST_F(SplashTest, AnEntryBuiltFromAStepMakesTheSameStepAgain) {
  Game::Splash::Splash_Image step;
  step.m_screenSpritePath = "Art/Splash/logo.png";
  step.EndAlpha = 0.5f;
  step.Duration = 2.5f;
  step.Curve = platform::AnimationCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};

  const Game::Splash::SplashProcedureConfig config = step.ToConfig();
  EXPECT_EQ(config.ProcedureTypeFullName, "Game.Splash.Splash_Image");
  ASSERT_TRUE(config.ProcedureJson.has_value());
  EXPECT_EQ(config.ProcedureJson->find('\n'), std::string::npos);  // compact
  // ToJson gives the whole entry, type name included, not just the step's own fields.
  EXPECT_EQ(step.ToJson(), platform::toJson(config));

  // Not attached to an object, so no splash runs; it serves as the owner the new step has to point
  // back to. Being declared before made, it outlives it.
  auto splash = std::make_unique<SplashScreen>();
  auto made = config.CreateInstance(splash.get());
  auto* again = dynamic_cast<Game::Splash::Splash_Image*>(made.get());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->SP(), splash.get());
  EXPECT_EQ(again->m_screenSpritePath, step.m_screenSpritePath);
  EXPECT_EQ(again->StartAlpha, 0.0f);
  EXPECT_EQ(again->EndAlpha, 0.5f);
  EXPECT_EQ(again->Duration, 2.5f);
  EXPECT_EQ(again->Curve, step.Curve);
}

TEST_F(SplashTest, TheSamplePackageSplashesTwiceAndHandsOver) {
  const auto package = std::filesystem::path(vexil::build::kSourceDir) / "samples" / "package";
  platform::AppFolders::configure(folder / "data", package / "Assets", package / "Resources");
  platform::Resources::clear();
  ASSERT_TRUE(platform::SceneManager::loadScene("Scenes/Launcher.json"));
  auto* splash = platform::SceneObject::find("Splash")->getComponent<SplashScreen>();
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->Steps().size(), 2u);
  ASSERT_TRUE(splash->ScreenImg);
  // Loading the scene already ran the creation step, so the first step has set its sprite before
  // any frame.
  EXPECT_EQ(splash->ScreenImg->sprite()->name(), "logo");
  std::vector<std::string> sprites;
  int frames = 0;
  // The limit of 100 frames, 10 seconds at 0.1 each, keeps a hand-over that fails to come from
  // looping forever; the assertion after the loop then reports it.
  while (platform::SceneObject::find("Vexil") == nullptr && frames < 100) {
    frame(0.1);
    ++frames;
    // The argument true includes inactive objects, needed because the image is hidden between the
    // steps.
    const auto* sprite = platform::SceneObject::find("Canvas")->getComponentInChildren<platform::Image>(true)->sprite();
    if (sprite != nullptr && (sprites.empty() || sprites.back() != sprite->name())) sprites.push_back(sprite->name());
  }
  EXPECT_EQ(sprites, (std::vector<std::string>{"logo", "health"}));
  ASSERT_NE(platform::SceneObject::find("Vexil"), nullptr);
  frame(0.1);
  frame(0.1);
  EXPECT_EQ(platform::SceneObject::find("Splash"), nullptr);
  ASSERT_NE(Game::AppEntry::Procedure(), nullptr);
  EXPECT_EQ(Game::AppEntry::Procedure()->AvailableProcedureTypeNames().size(), 3u);
  EXPECT_EQ(Game::AppEntry::PkgConfig()->PackageID, 1000);
}

}  // namespace
