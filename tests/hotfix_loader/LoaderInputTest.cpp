// The hot-update loader on input it cannot use: module manifests that are valid JSON but no
// module list, and a bundle manager that holds no launch scene. Each ends the run with its
// error line (and, for a manifest, the loader's error dialog) instead of opening the game
// without its code or stopping without a word.
#include "LoaderFixture.h"

namespace {
using namespace hotfixtest;
using platform::LogLevel;

constexpr const char* kReadFailed = "[Patchway]Read HotfixDll.Manifest Failed : ";

TEST_F(LoaderTest, ManifestsThatAreNoModuleListEndTheRunWithTheirErrorLineAndTheQuittingDialog) {
  addCodeModule();
  publish();
  const fs::path manifest = remoteFolder() / "HotfixDllManifest.json";
  for (const std::string text : {"[1,2]", "42", "\"text\"", "null", R"({"DllInfos": "x"})", R"({"DllInfos": {}})",
                                 R"({"DllInfos": 3})", "not JSON"}) {
    SCOPED_TRACE(text);
    writeText(manifest, text);
    const std::size_t errorsBefore = errors().size();
    ASSERT_TRUE(runToEnd());
    const auto failed = lines(LogLevel::Error, kReadFailed);
    EXPECT_EQ(errors().size(), errorsBefore + 1);
    EXPECT_EQ(failed.size(), errorsBefore + 1);
    EXPECT_EQ(lines(LogLevel::Log, "Load ").size(), 0u);
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog().message->text(), "更新时发生了错误\nManifestUnreadable");
    EXPECT_EQ(dialog().title->text(), "错误");
    EXPECT_FALSE(handedOver());
    EXPECT_TRUE(musicPlaying());
  }
  // A manifest without a list, or with a null one, lists no module: the launch scene opens.
  writeText(manifest, R"({"CreateTime": "t", "DllInfos": null})");
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(lines(LogLevel::Error, kReadFailed).size(), 8u);
  EXPECT_TRUE(handedOver());
}

TEST_F(LoaderTest, LaunchSceneThatNoBundleHoldsIsLogged) {
  publish();
  auto none = Patchway::Runtime::BundleManifest::FromJson(R"({"Version": "1", "Bundles": []})");
  PatchwayXTestAccess::setBundleMgr(std::make_shared<Patchway::Runtime::BundleManager>(none, none));
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(errors(), std::vector<std::string>{"ProcedureLoadHotfix: no bundle holds the launch scene " +
                                               std::string(ProcedureLoadHotfix::kLaunchScenePath) +
                                               ProcedureLoadHotfix::kSceneFileExtension});
  EXPECT_FALSE(handedOver());
  EXPECT_FALSE(musicPlaying());
}

}  // namespace
