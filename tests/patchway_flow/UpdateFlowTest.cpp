// The update flow end to end, through the sample package's update screen against a devserver:
// the order of the reports, what gets listed (in-package and persisted manifests, optional
// bundles), download names, the persisted manifest, failures with their retry, the declined
// confirmation, progress totals, and the failures the flow turns into its retry dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FlowTestBase.h"
#include "patchway/BundleManifest.h"

namespace {

using namespace flowtest;
using Patchway::Runtime::BundleManifest;

class UpdateFlowTest : public FlowTestBase {};

std::string bytesOf(char fill, std::size_t size) { return std::string(size, fill); }

const std::vector<std::string> kStartCalls = {"HideDownloadProgress", "StateChange(0)", "SetVersion(N/A,N/A)",
                                              "StateChange(1)", "StateChange(2)"};

std::vector<std::string> startThen(std::vector<std::string> rest) {
  std::vector<std::string> all = kStartCalls;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

TEST_F(UpdateFlowTest, FullInPackageManifestListsNothingAndGoesStraightToComplete) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "ui_main.ab", .bytes = bytesOf('u', 3000)})
      .add({.name = "base.ab", .bytes = bytesOf('b', 2000)})
      .add({.name = "extra.ab", .bytes = bytesOf('x', 1000), .optional = true});
  release.publish();
  writeManifest(installManifest(), release.entries({"ui_main.ab", "base.ab"}), "1.0");

  start();
  ASSERT_TRUE(runUntil([&] { return finished(); }));

  EXPECT_EQ(visual().calls, startThen({"SetVersion(1.0,2.0)", "StateChange(4)"}));
  // The in-package manifest is read with a blocking wait: no frame passes between the two.
  EXPECT_EQ(visual().frameOf("StateChange(2)"), visual().frameOf("SetVersion(1.0,2.0)"));
  EXPECT_EQ(bundleRequests(), 0u);
  const auto persisted = readPersisted();
  ASSERT_TRUE(persisted);
  EXPECT_EQ(persisted->Version, "2.0");
  EXPECT_EQ(namesOf(*persisted), (std::vector<std::string>{"ui_main.ab", "base.ab"}));
  ASSERT_TRUE(PatchwayX::BundleMgr());
  EXPECT_EQ(PatchwayX::BundleMgr()->Version(), "2.0");
  EXPECT_TRUE(screen().UpdateDown());
  EXPECT_EQ(screen()._message->text(), "更新完成");
}

TEST_F(UpdateFlowTest, FirstStartWithoutLocalManifestDownloadsEveryRequiredBundle) {
  Release release(serverRoot.path(), "3.1");
  release.add({.name = "ui_main.ab", .bytes = bytesOf('u', 70000), .hash = "3f2a"})
      .add({.name = "base", .bytes = bytesOf('b', 50000), .hash = "h1"})  // no extension
      .add({.name = "extra.ab", .bytes = bytesOf('x', 1000), .optional = true})
      .add({.name = "scene.v2.ab", .bytes = bytesOf('s', 30000), .dependencies = {"base"}});
  release.publish();
  const std::uint64_t total = 70000 + 50000 + 30000;

  start();
  answer(true);
  ASSERT_TRUE(runUntil([&] { return finished(); }));

  EXPECT_EQ(visual().callsBesidesProgress(),
            startThen({"SetVersion(N/A,3.1)", "DownloadConfirm(" + std::to_string(total) + ")", "StateChange(3)",
                       "HideDownloadProgress", "StateChange(4)"}));
  EXPECT_TRUE(visual().progressOnlyWhileDownloading());
  EXPECT_EQ(server().requestCount(std::string(kDownloadPath) + "/ui_main.3f2a.ab"), 1u);
  EXPECT_EQ(server().requestCount(std::string(kDownloadPath) + "/base.h1"), 1u);
  EXPECT_EQ(server().requestCount(release.path("scene.v2.ab")), 1u);
  EXPECT_EQ(server().requestCount(release.path("extra.ab")), 0u);

  // Stored under their names, byte for byte; nothing else in the folder besides the manifest.
  auto files = snapshot(bundleFolder());
  ASSERT_EQ(files.count("PatchManifest.json"), 1u);
  files.erase("PatchManifest.json");
  EXPECT_EQ(files, (std::map<std::string, std::string>{{"ui_main.ab", release.spec("ui_main.ab").bytes},
                                                       {"base", release.spec("base").bytes},
                                                       {"scene.v2.ab", release.spec("scene.v2.ab").bytes}}));
  // The written manifest holds exactly the downloaded bundles, with the remote version.
  const auto persisted = readPersisted();
  EXPECT_EQ(persisted->Version, "3.1");
  EXPECT_EQ(namesOf(*persisted), (std::vector<std::string>{"ui_main.ab", "base", "scene.v2.ab"}));
  EXPECT_EQ(persisted->GetBundleByName("base")->Hash, "h1");

  // Progress: always of the listed total, never backwards, starting at 0.
  ASSERT_FALSE(visual().progress.empty());
  std::uint64_t previous = 0;
  for (const auto& [done, of] : visual().progress) {
    EXPECT_EQ(of, total);
    EXPECT_GE(done, previous);
    EXPECT_LE(done, total);
    previous = done;
  }
  // How many bundles the first report already counts depends on the machine (downloads may end
  // before the first check): of a first start, only the bounds above are certain.
  EXPECT_EQ(PatchwayX::BundleMgr()->Version(), "3.1");
}

TEST_F(UpdateFlowTest, OptionalBundleIsListedOnlyWhenAnOlderCopyIsRecorded) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "same.ab", .bytes = bytesOf('s', 100)})
      .add({.name = "opt_old.ab", .bytes = bytesOf('o', 4000), .optional = true})
      .add({.name = "opt_new.ab", .bytes = bytesOf('n', 8000), .optional = true})
      .add({.name = "core.ab", .bytes = bytesOf('c', 2000)});
  release.publish();
  auto recorded = release.entries({"opt_old.ab", "same.ab"});
  recorded[0]->Hash = "0ld";
  writeManifest(persistedManifest(), recorded, "1.0");

  runAccepting();

  EXPECT_TRUE(visual().saw("SetVersion(1.0,2.0)"));
  EXPECT_TRUE(visual().saw("DownloadConfirm(6000)"));  // opt_old + core
  EXPECT_EQ(server().requestCount(release.path("opt_old.ab")), 1u);
  EXPECT_EQ(server().requestCount(release.path("core.ab")), 1u);
  EXPECT_EQ(server().requestCount(release.path("opt_new.ab")), 0u);
  EXPECT_EQ(server().requestCount(release.path("same.ab")), 0u);
  const auto persisted = readPersisted();
  EXPECT_EQ(namesOf(*persisted), (std::vector<std::string>{"opt_old.ab", "same.ab", "core.ab"}));
  EXPECT_EQ(persisted->GetBundleByName("opt_old.ab")->Hash, hashOf(release.spec("opt_old.ab").bytes));
  EXPECT_EQ(persisted->Version, "2.0");
}

TEST_F(UpdateFlowTest, FailedBundleShowsItsCodeAndTheRetryFetchesOnlyWhatIsMissing) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "a.ab", .bytes = bytesOf('a', 90000)})
      .add({.name = "b.ab", .bytes = bytesOf('b', 60000)})
      .add({.name = "c.ab", .bytes = bytesOf('c', 30000)});
  release.publish();
  server().setFaults(R"({")" + release.path("b.ab") + R"(": {"status": 500, "count": 1}})");

  runAccepting();
  EXPECT_EQ(visual().errors, (std::vector<std::string>{"下载资源失败(3)"}));
  EXPECT_EQ(visual().calls.back(), "OnError(下载资源失败(3)|重试|错误)");
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(dialog()._title->text(), "错误");
  EXPECT_EQ(dialogText(), "下载资源失败(3)");
  EXPECT_EQ(label(*dialog()._btnConfirm), "重试");
  EXPECT_FALSE(dialog()._btnCancel->sceneObject()->isActive());
  // The finished bundle stays written and recorded.
  EXPECT_EQ(namesOf(*readPersisted()), (std::vector<std::string>{"a.ab"}));
  EXPECT_EQ(readFile(bundleFolder() / "a.ab"), release.spec("a.ab").bytes);
  for (const auto& [done, of] : visual().progress) EXPECT_EQ(of, 180000u);

  // The retry runs again from the start on the same visual and fetches b and c only.
  visual().clear();
  dialog()._btnConfirm->click();
  ASSERT_TRUE(runUntil([&] { return visual().sawPrefix("DownloadConfirm("); }));
  EXPECT_EQ(visual().calls, startThen({"SetVersion(,2.0)", "DownloadConfirm(90000)"}));
  answer(true);
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_TRUE(visual().errors.empty());
  EXPECT_EQ(server().requestCount(release.path("a.ab")), 1u);
  EXPECT_EQ(server().requestCount(release.path("b.ab")), 2u);
  EXPECT_EQ(server().requestCount(release.path("c.ab")), 1u);
  // Progress counts against this run's total only. Whether a report comes before the two
  // bundles are done, and how much it counts, depends on the machine: each report there is
  // stays within this run.
  for (const auto& [done, of] : visual().progress) {
    EXPECT_EQ(of, 90000u);
    EXPECT_LE(done, 90000u);
  }
  EXPECT_EQ(namesOf(*readPersisted()), (std::vector<std::string>{"a.ab", "b.ab", "c.ab"}));
  EXPECT_EQ(readPersisted()->Version, "2.0");
}

TEST_F(UpdateFlowTest, ManifestNotFoundShowsCodeThreeAndTheRetryFetchesItAgain) {
  start();
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_EQ(visual().calls, (std::vector<std::string>{"HideDownloadProgress", "StateChange(0)", "SetVersion(N/A,N/A)",
                                                      "StateChange(1)", "OnError(拉取清单失败(3)|重试|错误)"}));
  EXPECT_EQ(dialogText(), "拉取清单失败(3)");
  EXPECT_EQ(screen()._message->text(), "正在拉取版本信息");  // the last state stays

  Release release(serverRoot.path(), "2.0");
  release.add({.name = "a.ab", .bytes = "a"});
  release.publish();
  visual().clear();
  dialog()._btnConfirm->click();
  answer(true);
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_TRUE(visual().saw("StateChange(4)"));
  EXPECT_EQ(server().requestCount(std::string(kDownloadPath) + "/PatchManifest.json"), 2u);
}

TEST_F(UpdateFlowTest, DeclinedConfirmationQuitsWithoutAnyBundleRequest) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "a.ab", .bytes = bytesOf('a', 500)}).add({.name = "b.ab", .bytes = bytesOf('b', 700)});
  release.publish();
  start();
  answer(false);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(platform::Application::quitRequested());
  EXPECT_EQ(visual().calls, startThen({"SetVersion(N/A,2.0)", "DownloadConfirm(1200)"}));
  EXPECT_EQ(bundleRequests(), 0u);
  EXPECT_FALSE(fs::exists(persistedManifest()));
}

TEST_F(UpdateFlowTest, LocalManifestComesFromTheDeviceThenThePackageThenNothing) {
  Release release(serverRoot.path(), "9");
  release.add({.name = "a.ab", .bytes = bytesOf('a', 10)}).add({.name = "b.ab", .bytes = bytesOf('b', 20)});
  release.publish();
  const std::string deviceCopy = manifestJson(release.entries({"a.ab"}), "D");
  const std::string packageCopy = manifestJson(release.entries({"a.ab", "b.ab"}), "P");
  struct Case {
    const char* name;
    std::optional<std::string> persisted, packaged;
    const char* localVersion;
    const char* next;  // the call after SetVersion
  };
  const std::vector<Case> cases = {
      {"device copy wins", deviceCopy, packageCopy, "D", "DownloadConfirm(20)"},
      {"unreadable device copy: package", "{\"Version\":", packageCopy, "P", "StateChange(4)"},
      {"device copy not an object: package", "[1,2]", packageCopy, "P", "StateChange(4)"},
      {"empty device copy reads as none", "", packageCopy, "N/A", "DownloadConfirm(30)"},
      {"unreadable package copy, no device copy", std::nullopt, "not json", "N/A", "DownloadConfirm(30)"},
      {"neither", std::nullopt, std::nullopt, "N/A", "DownloadConfirm(30)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(persistent());
    fs::remove_all(package());
    if (c.persisted) writeFile(persistedManifest(), *c.persisted);
    if (c.packaged) writeFile(installManifest(), *c.packaged);
    visual().clear();
    const auto handle = start();
    ASSERT_TRUE(runUntil([&] { return finished() || visual().sawPrefix("DownloadConfirm("); }));
    EXPECT_EQ(visual().calls, startThen({"SetVersion(" + std::string(c.localVersion) + ",9)", c.next}));
    PatchwayX::Stop(handle);
    dialog().sceneObject()->setActive(false);
  }
}

// Failures that are no failed request still end in the retry dialog, with what failed.
TEST_F(UpdateFlowTest, UnusableManifestsEndInTheRetryDialogWithNothingWritten) {
  struct Case {
    const char* name;
    std::string manifest;
    const char* message;  // the whole message, or its start when `prefix`
    bool prefix;
  };
  auto withName = [](const std::string& name) {
    BundleSpec spec{.name = name, .bytes = "x"};
    return manifestJson({entryOf(spec), entryOf({.name = "fine.ab", .bytes = "y"})}, "2");
  };
  const std::vector<Case> cases = {
      {"empty", "", "拉取清单失败(4)\n清单为空", false},
      {"not JSON", "{\"Version\": ", "拉取清单失败(4)\n清单格式错误: ", true},
      {"not an object", "[]", "拉取清单失败(4)\n清单格式错误: ", true},
      {"parent folder", withName("../evil.ab"), "拉取清单失败(4)\n资源名无效: \"../evil.ab\"", false},
      {"dots only", withName(".."), "拉取清单失败(4)\n资源名无效: \"..\"", false},
      {"sub folder", withName("sub/x.ab"), "拉取清单失败(4)\n资源名无效: \"sub/x.ab\"", false},
      {"backslash", withName("sub\\x.ab"), "拉取清单失败(4)\n资源名无效: \"sub\\x.ab\"", false},
      {"drive", withName("C:x.ab"), "拉取清单失败(4)\n资源名无效: \"C:x.ab\"", false},
      {"empty name", withName(""), "拉取清单失败(4)\n资源名无效: \"\" (empty)", false},
      {"the manifest's own name", withName("PatchManifest.json"), "拉取清单失败(4)\n资源名无效: \"PatchManifest.json\"",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(persistent());
    writeFile(serverRoot.path() / "line/Bundles/Android/PatchManifest.json", c.manifest);
    server().clearRequests();
    visual().clear();
    start();
    ASSERT_TRUE(runUntil([&] { return finished(); }));
    ASSERT_EQ(visual().errors.size(), 1u);
    if (c.prefix) {
      EXPECT_EQ(visual().errors[0].rfind(c.message, 0), 0u) << visual().errors[0];
    } else {
      EXPECT_EQ(visual().errors[0], c.message);
    }
    EXPECT_EQ(visual().calls.back().rfind("OnError(", 0), 0u);
    EXPECT_EQ(label(*dialog()._btnConfirm), "重试");
    EXPECT_EQ(bundleRequests(), 0u);
    EXPECT_FALSE(fs::exists(persistent()));
  }
}

TEST_F(UpdateFlowTest, ManagerThatCannotBeBuiltEndsInTheRetryDialog) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "a.ab", .bytes = "aaa", .dependencies = {"ghost.ab"}});
  release.publish();
  const auto before = PatchwayX::BundleMgr();
  runAccepting();
  ASSERT_EQ(visual().errors.size(), 1u);
  EXPECT_EQ(visual().errors[0].rfind("拉取清单失败(4)\n资源清单无法使用: ", 0), 0u) << visual().errors[0];
  EXPECT_NE(visual().errors[0].find("ghost.ab"), std::string::npos);
  EXPECT_FALSE(visual().saw("StateChange(4)"));
  EXPECT_EQ(PatchwayX::BundleMgr(), before);
}

TEST_F(UpdateFlowTest, FilesThatCannotBeWrittenEndInTheRetryDialog) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "a.ab", .bytes = bytesOf('a', 100)}).add({.name = "b.ab", .bytes = bytesOf('b', 100)});
  release.publish();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::optional<std::size_t> bundleRequests;  // none: the write failure may show one bundle later
  };
  // Folders where files must go (so even root cannot write there).
  const std::vector<Case> cases = {
      {"bundle folder is a file", [&] { writeFile(bundleFolder(), "in the way"); }, 1},
      {"manifest name is a folder", [&] { fs::create_directories(persistedManifest() / "x"); }, std::nullopt},
      {"nothing listed, manifest name is a folder",
       [&] {
         writeManifest(installManifest(), release.entries(), "1.0");
         fs::create_directories(persistedManifest() / "x");
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(persistent());
    fs::remove_all(package());
    c.arrange();
    server().clearRequests();
    visual().clear();
    runAccepting();
    ASSERT_EQ(visual().errors.size(), 1u);
    EXPECT_EQ(visual().errors[0].rfind("下载资源失败(4)\n写入失败: ", 0), 0u) << visual().errors[0];
    EXPECT_FALSE(visual().saw("StateChange(4)"));
    if (c.bundleRequests) {
      EXPECT_EQ(bundleRequests(), *c.bundleRequests);
    }
  }
}

// The screen itself as the visual, as the version check passes it; destroying it ends the run.
TEST_F(UpdateFlowTest, UpdateScreenAsTheVisualAndItsDestructionEndsTheRun) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "a.ab", .bytes = bytesOf('a', 5000)}).add({.name = "b.ab", .bytes = bytesOf('b', 5000)});
  release.publish();
  NativeUpdateUI& ui = screen();
  PatchwayX::BeginCoroutine(PatchwayX::StartPatchway(&ui));
  ASSERT_TRUE(runUntil([&] { return dialogShown(); }));
  EXPECT_EQ(dialogText(), "最新版本有9.77KB资源需要更新(建议使用Wifi网络).\n是否开始下载?");
  EXPECT_EQ(ui._curVersion->text(), "当前版本:N/A");
  EXPECT_EQ(ui._lastVersion->text(), "最新版本:2.0");
  server().setFaults(R"({")" + release.path("b.ab") + R"(": {"delayMs": 400}})");
  dialog()._btnConfirm->click();
  ASSERT_TRUE(runUntil([&] { return server().requestCount(release.path("b.ab")) == 1; }));
  EXPECT_EQ(ui._message->text().rfind("正在下载 ", 0), 0u) << ui._message->text();

  platform::Object::destroy(ui.sceneObject());
  const auto before = PatchwayX::BundleMgr();
  for (int i = 0; i < 60; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(PatchwayX::BundleMgr(), before);  // the run ended before Complete
}

TEST_F(UpdateFlowTest, UpdateScreenShowsCompleteAndItsDoneFlag) {
  Release release(serverRoot.path(), "2.0");
  release.add({.name = "a.ab", .bytes = bytesOf('a', 512)});
  release.publish();
  NativeUpdateUI& ui = screen();
  PatchwayX::BeginCoroutine(PatchwayX::StartPatchway(&ui));
  ASSERT_TRUE(runUntil([&] { return dialogShown(); }));
  dialog()._btnConfirm->click();
  ASSERT_TRUE(runUntil([&] { return ui.UpdateDown(); }));
  EXPECT_EQ(ui._message->text(), "更新完成");
  EXPECT_FALSE(ui._slider->sceneObject()->isActive());
  ASSERT_TRUE(PatchwayX::BundleMgr());
  EXPECT_EQ(PatchwayX::BundleMgr()->Version(), "2.0");
}

}  // namespace
