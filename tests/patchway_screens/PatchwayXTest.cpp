// The update package's shared ground: settings asset and download address, local paths and
// platform folder names, the routine host on "[PATCHWAY_COR_SUPPORT]", the settings-loaded
// event (also added to and removed from other threads) and the silent log hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "patchway/PatchwayCoroutiner.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "patchway/RegisterTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/json/Json.h"
#include "platform/io/Resources.h"
#include "platform/log/Log.h"
#include "platform_net/DevServerFixture.h"
#include "vexil/BuildSettings.h"

namespace Patchway::Runtime {

// Reaches the flow-start step and the event's raise, which only the update flow calls.
class PatchwayXTestAccess {
 public:
  static void loadSetting() { PatchwayX::loadSetting(); }
  static const std::string& downloadURL() { return PatchwayX::s_downloadURL; }
  static void raise() { PatchwayX::OnSettingLoaded().raise(); }
};

}  // namespace Patchway::Runtime

namespace {

using namespace Patchway::Runtime;
namespace fs = std::filesystem;

const fs::path kSampleResources = fs::path(vexil::build::kSourceDir) / "samples/package/Resources";

class PatchwayXTest : public ::testing::Test {
 protected:
  PatchwayXTest() : clock(std::make_shared<platform::ManualClock>()), loop(clock) {
    platform::Engine::reset();
    RegisterPatchwayTypes();
    platform::AppFolders::configure(folder.path() / "persistent", folder.path() / "package", kSampleResources);
  }
  ~PatchwayXTest() override { platform::Engine::reset(); }

  void frame() {
    clock->advance(1.0 / 60);
    loop.step();
  }

  devtest::TempFolder folder;
  std::shared_ptr<platform::ManualClock> clock;
  platform::FrameLoop loop;
};

std::vector<platform::SceneObject*> hostObjects() {
  std::vector<platform::SceneObject*> found;
  for (platform::SceneObject* root : platform::SceneManager::persistentScene()->rootObjects()) {
    if (!root->isDestroyed() && root->name() == "[PATCHWAY_COR_SUPPORT]") found.push_back(root);
  }
  return found;
}

platform::Routine countFrames(int* steps) {
  for (;;) {
    ++*steps;
    co_yield nullptr;
  }
}

// ---- settings and download address --------------------------------------------------------

TEST_F(PatchwayXTest, NewSettingsHoldTheBuildDefaultsAndBuildTheAndroidAddress) {
  PatchwaySetting setting;
  EXPECT_EQ(setting.RootPath, vexil::build::kTestServer);
  EXPECT_EQ(setting.SubPath, "vq6_new_test");
  EXPECT_FALSE(setting.AutoReleaseBundle);
  EXPECT_TRUE(setting.Enable());

  setting.RootPath = "https://r.example";
  setting.SubPath = "line/s";
  EXPECT_EQ(setting.GetDownloadUrl(), "https://r.example/line/s/Bundles/Android");
  setting.RootPath = "https://r.example/";  // joined as they are, no normalising
  EXPECT_EQ(setting.GetDownloadUrl(), "https://r.example//line/s/Bundles/Android");
}

TEST_F(PatchwayXTest, ShippedSettingsAssetLoadsByNameAsOneSharedObject) {
  // The stored values are the file's, whatever the sample release chose.
  const auto stored = platform::parseJson(platform::Files::readAllText(kSampleResources / "PatchwaySettings.json"))
                          .as_object()
                          .at("fields")
                          .as_object();
  auto* first = platform::Resources::load<PatchwaySetting>("PatchwaySettings");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->RootPath, stored.at("RootPath").as_string());
  EXPECT_EQ(first->SubPath, stored.at("SubPath").as_string());
  EXPECT_EQ(first->AutoReleaseBundle, stored.at("AutoReleaseBundle").as_bool());
  first->SubPath = "changed";
  EXPECT_EQ(platform::Resources::load<PatchwaySetting>("PatchwaySettings"), first);
  EXPECT_EQ(platform::Resources::load<PatchwaySetting>("PatchwaySettings")->SubPath, "changed");
}

TEST_F(PatchwayXTest, NothingIsSetBeforeTheFirstFlowStart) {
  EXPECT_EQ(PatchwayX::Setting(), nullptr);
  EXPECT_EQ(PatchwayX::BundleMgr(), nullptr);
}

TEST_F(PatchwayXTest, FlowStartAssignsSettingRaisesEventThenTakesTheRedirectedAddress) {
  const PatchwaySetting* stored = platform::Resources::load<PatchwaySetting>("PatchwaySettings");
  ASSERT_NE(stored, nullptr);
  const std::string storedAddress = stored->RootPath + "/" + stored->SubPath;
  std::vector<std::string> seen;
  const auto id = PatchwayX::OnSettingLoaded().add([&] {
    ASSERT_NE(PatchwayX::Setting(), nullptr);  // assigned before the event
    seen.push_back(PatchwayX::Setting()->RootPath + "/" + PatchwayX::Setting()->SubPath);
    PatchwayX::Setting()->RootPath = "https://cdn.example";
    PatchwayX::Setting()->SubPath = "live";
  });
  PatchwayXTestAccess::loadSetting();
  PatchwayX::OnSettingLoaded().remove(id);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], storedAddress);
  EXPECT_EQ(PatchwayXTestAccess::downloadURL(), "https://cdn.example/live/Bundles/Android");
  EXPECT_EQ(PatchwayX::Setting(), platform::Resources::load<PatchwaySetting>("PatchwaySettings"));

  // A restart loads the same object: the redirect of the first start is still in it.
  PatchwayXTestAccess::loadSetting();
  EXPECT_EQ(PatchwayX::Setting()->RootPath, "https://cdn.example");
}

TEST_F(PatchwayXTest, HeldSettingsSurviveUnusedAssetUnloading) {
  PatchwayXTestAccess::loadSetting();
  PatchwaySetting* setting = PatchwayX::Setting();
  platform::Resources::unloadUnused();
  EXPECT_EQ(PatchwayX::Setting(), setting);
  EXPECT_EQ(platform::Resources::load<PatchwaySetting>("PatchwaySettings"), setting);
}

// ---- paths and platform folder names ------------------------------------------------------

TEST_F(PatchwayXTest, LocalFoldersLieUnderThePersistentDataFolder) {
  const std::string root = (folder.path() / "persistent").string();
  EXPECT_EQ(PatchwayX::LocalBundlePath(), root + "/Bundles/Android");
  EXPECT_EQ(PatchwayX::LocalConfigPath(), root + "/Configs");
  EXPECT_EQ(PatchwayX::LocalHofixDllPath(), root + "/HotfixDll");
}

TEST_F(PatchwayXTest, PlatformFolderNamesByPlatform) {
  EXPECT_EQ(PatchwayX::RunningPlatform(), PatchwayPlatform::Android);
  EXPECT_EQ(PatchwayX::PlatformFoldName(), "Android");
  EXPECT_EQ(PatchwayX::PlatformFoldName(PatchwayPlatform::WindowsPlayer), "Windows");
  EXPECT_EQ(PatchwayX::PlatformFoldName(PatchwayPlatform::IPhonePlayer), "IOS");
  EXPECT_EQ(PatchwayX::PlatformFoldName(PatchwayPlatform::Android), "Android");
  try {
    PatchwayX::PlatformFoldName(PatchwayPlatform::Other);
    ADD_FAILURE() << "no error for a platform without a folder";
  } catch (const NotImplementedError& error) {
    EXPECT_STREQ(error.what(), "not support platform");
  }
}

// ---- routine host ---------------------------------------------------------------------------

TEST_F(PatchwayXTest, OneHostForAllRoutinesMadeAgainOnlyAfterItWasDestroyed) {
  int a = 0;
  int b = 0;
  PatchwayX::BeginCoroutine(countFrames(&a));
  EXPECT_EQ(a, 1);  // the first step ran inside the call
  PatchwayX::BeginCoroutine(countFrames(&b));
  ASSERT_EQ(hostObjects().size(), 1u);
  platform::SceneObject* host = hostObjects()[0];
  const auto firstHostId = host->instanceId();
  EXPECT_TRUE(host->isPersistent());
  EXPECT_NE(host->getComponent<PatchwayCoroutiner>(), nullptr);
  frame();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);

  platform::Object::destroy(host);
  frame();
  EXPECT_EQ(a, 2);  // routines died with their host
  EXPECT_TRUE(hostObjects().empty());

  int c = 0;
  PatchwayX::BeginCoroutine(countFrames(&c));
  ASSERT_EQ(hostObjects().size(), 1u);
  EXPECT_NE(hostObjects()[0]->instanceId(), firstHostId);
  frame();
  EXPECT_EQ(c, 2);
}

TEST_F(PatchwayXTest, StopEndsOneRoutineAndNeverMakesTheHost) {
  PatchwayX::Stop(platform::RoutineHandle{42});
  EXPECT_TRUE(hostObjects().empty());

  int stopped = 0;
  int running = 0;
  const auto handle = PatchwayX::BeginCoroutine(countFrames(&stopped));
  PatchwayX::BeginCoroutine(countFrames(&running));
  PatchwayX::Stop(handle);
  frame();
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(running, 2);
}

TEST_F(PatchwayXTest, HostSurvivesSceneLoads) {
  int steps = 0;
  PatchwayX::BeginCoroutine(countFrames(&steps));
  const fs::path scenes = folder.path() / "package";
  fs::create_directories(scenes);
  {
    std::FILE* file = std::fopen((scenes / "Next.json").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(R"({"name": "Next", "objects": []})", file);
    std::fclose(file);
  }
  ASSERT_TRUE(platform::SceneManager::loadScene("Next"));
  frame();
  EXPECT_EQ(hostObjects().size(), 1u);
  EXPECT_EQ(steps, 2);
}

// ---- settings-loaded event --------------------------------------------------------------------

TEST_F(PatchwayXTest, EventCallsHandlersInOrderAddedAndForgetsRemovedOnes) {
  SettingLoadedEvent& event = PatchwayX::OnSettingLoaded();
  EXPECT_FALSE(event.hasHandlers());
  std::string calls;
  const auto a = event.add([&] { calls += "a"; });
  const auto b = event.add([&] { calls += "b"; });
  // A handler that removes itself and adds another while the event runs.
  SettingLoadedEvent::HandlerId self = 0;
  SettingLoadedEvent::HandlerId added = 0;
  self = event.add([&] {
    calls += "c";
    event.remove(self);
    added = event.add([&] { calls += "d"; });
  });
  PatchwayXTestAccess::raise();
  EXPECT_EQ(calls, "abc");  // the list as it was when the raise began
  EXPECT_TRUE(event.remove(a));
  EXPECT_FALSE(event.remove(a));
  calls.clear();
  PatchwayXTestAccess::raise();
  EXPECT_EQ(calls, "bd");
  EXPECT_TRUE(event.remove(b));
  EXPECT_TRUE(event.remove(added));
  EXPECT_FALSE(event.hasHandlers());
}

TEST_F(PatchwayXTest, HandlersAddedAndRemovedFromManyThreadsAreNeverLost) {
  SettingLoadedEvent& event = PatchwayX::OnSettingLoaded();
  constexpr int kThreads = 8;
  constexpr int kPerThread = 100;
  std::atomic<int> calledKept{0};
  std::atomic<int> calledRemoved{0};
  std::atomic<bool> stop{false};

  // The frame thread keeps raising while the others change the list.
  std::vector<std::thread> threads;
  std::vector<std::vector<SettingLoadedEvent::HandlerId>> kept(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        kept[static_cast<std::size_t>(t)].push_back(event.add([&] { calledKept.fetch_add(1); }));
        const auto gone = event.add([&] { calledRemoved.fetch_add(1); });
        EXPECT_TRUE(event.remove(gone));
      }
    });
  }
  std::thread raiser([&] {
    while (!stop.load()) PatchwayXTestAccess::raise();
  });
  for (auto& thread : threads) thread.join();
  stop = true;
  raiser.join();

  calledKept = 0;
  calledRemoved = 0;
  PatchwayXTestAccess::raise();
  EXPECT_EQ(calledKept.load(), kThreads * kPerThread);
  EXPECT_EQ(calledRemoved.load(), 0);
  for (const auto& ids : kept) {
    for (const auto id : ids) EXPECT_TRUE(event.remove(id));
  }
  EXPECT_FALSE(event.hasHandlers());
}

// ---- log hooks --------------------------------------------------------------------------------

TEST_F(PatchwayXTest, LogHooksWriteNothing) {
  int entries = 0;
  const auto id = platform::Log::addListener([&](const platform::LogEntry&) { ++entries; });
  PatchwayX::Log("bundle loaded");
  PatchwayX::Error("bundle missing");
  platform::Log::removeListener(id);
  EXPECT_EQ(entries, 0);
}

}  // namespace
