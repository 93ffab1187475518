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
#include "support/PatchwayXTestAccess.h"

namespace {

using namespace flowtest;
using Patchway::Runtime::BundleManifest;
using Patchway::Runtime::PatchwayXTestAccess;

// Every flow test runs with one request in flight (strictly one bundle after the other) and
// with a window of eight.
class UpdateFlowTest : public FlowTestBase, public ::testing::WithParamInterface<std::size_t> {
 protected:
  UpdateFlowTest() : m_inFlight(PatchwayXTestAccess::requestsInFlight()) {
    PatchwayXTestAccess::setRequestsInFlight(GetParam());
  }
  ~UpdateFlowTest() override { PatchwayXTestAccess::setRequestsInFlight(m_inFlight); }
  static bool strict() { return GetParam() == 1; }

 private:
  std::size_t m_inFlight;
};

INSTANTIATE_TEST_SUITE_P(InFlight, UpdateFlowTest, ::testing::Values(std::size_t{1}, std::size_t{8}),
                         [](const auto& param) { return "InFlight" + std::to_string(param.param); });

std::string bytesOf(char fill, std::size_t size) { return std::string(size, fill); }

const std::vector<std::string> kStartCalls = {"HideDownloadProgress", "StateChange(0)", "SetVersion(N/A,N/A)",
                                              "StateChange(1)", "StateChange(2)"};

std::vector<std::string> startThen(std::vector<std::string> rest) {
  std::vector<std::string> all = kStartCalls;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

TEST_P(UpdateFlowTest, FullInPackageManifestListsNothingAndGoesStraightToComplete) {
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

TEST_P(UpdateFlowTest, FirstStartWithoutLocalManifestDownloadsEveryRequiredBundle) {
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

TEST_P(UpdateFlowTest, OptionalBundleIsListedOnlyWhenAnOlderCopyIsRecorded) {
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

TEST_P(UpdateFlowTest, FailedBundleShowsItsCodeAndTheRetryFetchesOnlyWhatIsMissing) {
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
  // With a window, c may have been in flight when b failed; it was dropped, not recorded.
  if (strict()) {
    EXPECT_EQ(server().requestCount(release.path("c.ab")), 1u);
  } else {
    EXPECT_LE(server().requestCount(release.path("c.ab")), 2u);
  }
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

// The bundles before the first failure in list order are stored and recorded in list order,
// even when later ones finish first; the requests behind the failure are stopped and leave
// nothing in the folder; the dialog shows the failure's code; the retry fetches the rest.
TEST_P(UpdateFlowTest, BundlesAreRecordedInListOrderUpToTheFirstFailure) {
  Release release(serverRoot.path(), "5.0");
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("n" + std::to_string(i) + ".ab");
    release.add({.name = names.back(), .bytes = bytesOf(static_cast<char>('a' + i), 20000 + 100 * static_cast<std::size_t>(i))});
  }
  release.publish();
  // The first bundle comes last; the sixth fails while the window holds later ones.
  server().setFaults(R"({")" + release.path(names[0]) + R"(": {"delayMs": 300}, ")" + release.path(names[5]) +
                     R"(": {"status": 500, "count": 1}})");

  runAccepting();
  EXPECT_EQ(visual().errors, (std::vector<std::string>{"下载资源失败(3)"}));
  EXPECT_EQ(visual().calls, startThen({"SetVersion(N/A,5.0)", visual().calls[6], "StateChange(3)", "ShowDownloadProgress",
                                       "OnError(下载资源失败(3)|重试|错误)"}));
  const std::vector<std::string> firstFive(names.begin(), names.begin() + 5);
  EXPECT_EQ(namesOf(*readPersisted()), firstFive);
  auto files = snapshot(bundleFolder());
  files.erase("PatchManifest.json");
  std::vector<std::string> stored;
  for (const auto& [name, bytes] : files) {
    stored.push_back(name);
    EXPECT_EQ(bytes, release.spec(name).bytes) << name;
  }
  EXPECT_EQ(stored, firstFive);  // no temporaries, nothing behind the failure
  std::uint64_t previous = 0;
  for (const auto& [done, of] : visual().progress) {
    EXPECT_GE(done, previous);
    previous = done;
  }

  visual().clear();
  server().clearRequests();
  dialog()._btnConfirm->click();
  answer(true);
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_TRUE(visual().errors.empty());
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(server().requestCount(release.path(names[i])), i < 5 ? 0u : 1u) << names[i];
  EXPECT_EQ(namesOf(*readPersisted()), names);
  EXPECT_EQ(readPersisted()->Version, "5.0");
}

TEST_P(UpdateFlowTest, ManifestNotFoundShowsCodeThreeAndTheRetryFetchesItAgain) {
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

TEST_P(UpdateFlowTest, DeclinedConfirmationQuitsWithoutAnyBundleRequest) {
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

TEST_P(UpdateFlowTest, LocalManifestComesFromTheDeviceThenThePackageThenNothing) {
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
TEST_P(UpdateFlowTest, UnusableManifestsEndInTheRetryDialogWithNothingWritten) {
  struct Case {
    const char* name;
    std::string manifest;
    const char* message;  // the whole message, or its start when `prefix`
    bool prefix;
  };
  const std::vector<Case> cases = {
      {"empty", "", "拉取清单失败(4)\n清单为空", false},
      {"not JSON", "{\"Version\": ", "拉取清单失败(4)\n清单格式错误: ", true},
      {"not an object", "[]", "拉取清单失败(4)\n清单格式错误: ", true},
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

TEST_P(UpdateFlowTest, ManagerThatCannotBeBuiltEndsInTheRetryDialog) {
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

TEST_P(UpdateFlowTest, FilesThatCannotBeWrittenEndInTheRetryDialog) {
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
      // A window sends the requests behind the first one before its write fails.
      if (strict() || *c.bundleRequests == 0) {
        EXPECT_EQ(bundleRequests(), *c.bundleRequests);
      } else {
        EXPECT_GE(bundleRequests(), *c.bundleRequests);
        EXPECT_LE(bundleRequests(), 2u);
      }
    }
  }
}

// A name that cannot lie in the bundle folder fails as that bundle's download, at its turn in
// the list: the bundles before it are stored, nothing is written for it. An entry the flow
// never writes (an optional bundle not recorded) does not block the update.
TEST_P(UpdateFlowTest, BundleNamesAreCheckedWhereTheyAreWritten) {
  struct Case {
    const char* name;
    const char* detail;
  };
  const std::vector<Case> cases = {
      {"../evil.ab", "it holds a folder part"},        {"..", "it holds \"..\" or is \".\""},
      {"sub/x.ab", "it holds a folder part"},          {"sub\\x.ab", "it holds a folder part"},
      {"C:x.ab", "it holds a drive prefix"},           {"PatchManifest.json", "it is the manifest's own name"},
      {".a.ab.tmp-1-2", "it is named like a writer's temporary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(persistent());
    Release release(serverRoot.path(), "2.0");
    release.add({.name = "fine.ab", .bytes = "y"}).add({.name = c.name, .bytes = "x"}).add({.name = "after.ab", .bytes = "z"});
    release.publish();
    server().clearRequests();
    visual().clear();
    runAccepting();
    ASSERT_EQ(visual().errors.size(), 1u);
    EXPECT_EQ(visual().errors[0], "下载资源失败(4)\n资源名无效: invalid bundle name \"" + std::string(c.name) + "\": " + c.detail);
    EXPECT_EQ(label(*dialog()._btnConfirm), "重试");
    EXPECT_EQ(namesOf(*readPersisted()), (std::vector<std::string>{"fine.ab"}));
    EXPECT_EQ(bundleRequests(), 1u);
    auto files = snapshot(bundleFolder());
    EXPECT_EQ(files.size(), 2u);  // fine.ab and the manifest
  }

  // Never written, never in the way.
  fs::remove_all(persistent());
  Release release(serverRoot.path(), "3.0");
  release.add({.name = "fine.ab", .bytes = "y"}).add({.name = "../opt.ab", .bytes = "o", .optional = true});
  release.publish();
  visual().clear();
  runAccepting();
  EXPECT_TRUE(visual().errors.empty());
  EXPECT_TRUE(visual().saw("StateChange(4)"));
}

// The screen itself as the visual, as the version check passes it; destroying it ends the run.
TEST_P(UpdateFlowTest, UpdateScreenAsTheVisualAndItsDestructionEndsTheRun) {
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

TEST_P(UpdateFlowTest, UpdateScreenShowsCompleteAndItsDoneFlag) {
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
