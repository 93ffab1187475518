// The hot-update loader driven in process against a published release on a loopback
// devserver: first and warm starts, refused and failed modules, stored files the manifest
// does not list, the metadata stage, the editor gate, and the hand-over to the game module.
#include "LoaderFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {
using namespace hotfixtest;
using platform::LogLevel;

constexpr const char* kChecking = "正在进行校验...";
constexpr const char* kDownloading = "正在校验资源...";
constexpr const char* kChecked = "校验完毕";
constexpr const char* kLoading = "正在加载";

bool shows(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class HotfixLoaderTest : public LoaderTest {};

TEST_F(HotfixLoaderTest, FirstStartDownloadsEverythingEnteredThroughTheProcedureMachine) {
  // The sample release's own modules: its metadata image completes the app's "Vexil.Hotfix".
  modules.push_back({"Vexil.Hotfix.Metadata.dll.bytes", true, readBytes(VEXIL_GAME_METADATA)});
  const std::string code = addCodeModule();
  publish();
  ASSERT_FALSE(fs::exists(localFolder()));

  // Entered the way the procedure component enters it.
  auto* host = platform::SceneObject::create("Procedures");
  host->setActive(false);
  auto* owner = host->addComponent<Vexil::ProcedureComponent>();
  std::vector<std::unique_ptr<Vexil::ProcedureStateMachine::State>> states;
  states.push_back(std::make_unique<ProcedureLoadHotfix>());
  auto machine = Vexil::ProcedureStateMachine::Create("Procedure", *owner, std::move(states));
  beginRecording();
  machine->Start<ProcedureLoadHotfix>();
  ASSERT_TRUE(stepUntil([&] { return handedOver(); }));
  frames(3);

  // No local folder: nothing to check, every module fetched, the folder made.
  EXPECT_FALSE(shows(messages(), kChecking));
  EXPECT_EQ(messages(), (std::vector<std::string>{kDownloading, kChecked, kLoading}));
  for (const auto& m : result.modules) {
    SCOPED_TRACE(m.dllName);
    EXPECT_EQ(devserver->requestCount(remotePath(m.dllName, m.dllMd5)), 1u);
    EXPECT_EQ(readBytes(localFolder() / m.dllName), readBytes(m.serverFile));  // stored unchanged
    EXPECT_EQ(count("[Version]RemoteDll:" + m.dllName + "(" + m.dllMd5 + "),LocalDLL:NULL"), 1u);
  }
  EXPECT_EQ(count("[Version]RemoteDll Manifest CreateTime:[2024-06-01 10:00:00]"), 1u);
  EXPECT_TRUE(platform::SupplementaryMetadata::isLoaded(Game::kHotfixAotModuleName));
  EXPECT_EQ(count("Load Aot Dll at path:" + readAddress("Vexil.Hotfix.Metadata.dll.bytes")), 1u);
  EXPECT_EQ(count("Load Hotfix Dll at path:" + readAddress(code)), 1u);
  EXPECT_EQ(count("LoadHotfixAssembly succ " + code), 1u);
  EXPECT_TRUE(errors().empty()) << errors().front();

  // The hand-over: music off, the launch scene's game code ran against the live manager.
  EXPECT_FALSE(musicPlaying());
  EXPECT_EQ(count("[Game] 热更新代码已运行"), 1u);
  EXPECT_EQ(count("[Game] 已加载资源 Assets/GameAssets/Config/welcome.txt : Welcome to Vexil"), 1u);
  EXPECT_EQ(count("[Game] 已实例化 Hero (2 children)"), 1u);
  // The game code reaches the launcher's runtime support: reflection by name and a load event.
  EXPECT_EQ(count("[Game] 反射创建 Game.Greeter: 你好, Vexil"), 1u);
  EXPECT_EQ(count("[Game] 反射调用 Vexil.HotPlatform.GetPlatformPath: Android"), 1u);
  EXPECT_EQ(count("[Game] 收到加载事件 Assets/GameAssets/Prefabs/Hero.prefab.json -> Hero (FindId 1)"), 1u);
  EXPECT_EQ(devserver->requestCount(std::string("/") + kSub + "/Bundles/Android/" +
                                    Vexil::Publish::bundleDownloadName("launchscene.ab", result.bundles[1].hash)),
            1u);
  // The module key never reaches the log.
  for (const auto& line : log()) EXPECT_EQ(line.message.find(vexil::build::kModuleKey), std::string::npos);
  machine->Shutdown();
}

TEST_F(HotfixLoaderTest, WarmStartFetchesOnlyTheManifestAndLeavesUnlistedFilesAlone) {
  const std::string meta = addMetadataModule();
  const std::string code = addCodeModule();
  publish();
  store(meta);
  store(code);
  writeText(localFolder() / "Orphan.dll.bytes", "not listed");

  ASSERT_TRUE(runToEnd());
  EXPECT_TRUE(handedOver());
  EXPECT_EQ(devserver->requestCount(manifestPath()), 1u);
  EXPECT_EQ(devserver->requests().size(), 2u);  // the manifest and the launch scene's bundle
  EXPECT_EQ(messages(), (std::vector<std::string>{kChecking, kChecked, kLoading}));
  for (const std::string& name : {meta, code}) {
    const std::string text = name + "(" + published(name).dllMd5 + ")";
    EXPECT_EQ(count("[Version]RemoteDll:" + text + ",LocalDLL:" + text), 1u);
  }
  // Kept, never listed, never loaded.
  EXPECT_EQ(readText(localFolder() / "Orphan.dll.bytes"), "not listed");
  for (const auto& line : log()) EXPECT_EQ(line.message.find("Orphan"), std::string::npos) << line.message;
  EXPECT_TRUE(errors().empty());
}

TEST_F(HotfixLoaderTest, HashingListsEveryStoredFileWithItsLowerCaseMd5) {
  writeText(localFolder() / "a.bytes", "abc");
  writeText(localFolder() / "empty", "");
  auto task = ProcedureLoadHotfixTestAccess::checkLocal();
  ASSERT_TRUE(stepUntil([&] { return task.isDone(); }));
  std::map<std::string, std::string> found;
  for (const auto& info : task.result()) {
    EXPECT_FALSE(info.IsAot);
    found[info.DllName] = info.DllMd5;
  }
  EXPECT_EQ(found, (std::map<std::string, std::string>{{"a.bytes", "900150983cd24fb0d6963f7d28e17f72"},
                                                       {"empty", "d41d8cd98f00b204e9800998ecf8427e"}}));
}

// Modules the loader must not take: each ends the run with one error line and the "错误"
// dialog whose "确定" quits, writes nothing, and never hands over.
TEST_F(HotfixLoaderTest, RefusedModulesWriteNothingAndShowTheQuittingDialog) {
  struct Case {
    const char* name;
    // Edits the served release; returns the module's remote path when it must still be fetched.
    std::function<std::optional<std::string>(LoaderTest&, const std::string& dll)> serve;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"bytes that do not hash to DllMd5",
       [](LoaderTest& t, const std::string& dll) -> std::optional<std::string> {
         writeText(t.published(dll).serverFile, "tampered");
         return t.remotePath(dll, t.published(dll).dllMd5);
       },
       "Md5Mismatch"},
      {"an upper-case DllMd5",
       [](LoaderTest& t, const std::string& dll) -> std::optional<std::string> {
         std::string upper = t.published(dll).dllMd5;
         for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         t.editManifest([&](boost::json::array& infos) { infos[0].as_object()["DllMd5"] = upper; });
         fs::copy_file(t.published(dll).serverFile, t.remoteFolder() / ProcedureLoadHotfix::DllDownloadName(dll, upper));
         return t.remotePath(dll, upper);
       },
       "Md5Mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    modules.clear();
    const std::string dll = addCodeModule();
    publish();
    // An older copy on the device stays as it was.
    writeText(localFolder() / dll, "old copy");
    const std::optional<std::string> fetched = c.serve(*this, dll);

    ASSERT_TRUE(runToEnd());
    if (fetched) {
      EXPECT_EQ(devserver->requestCount(*fetched), 1u);
    }
    EXPECT_EQ(readText(localFolder() / dll), "old copy");
    EXPECT_EQ(errors(), std::vector<std::string>{"[Version]Download " + dll + " Failed : " + c.reason});
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog().title->text(), "错误");
    EXPECT_EQ(dialog().message->text(), std::string("更新时发生了错误\n") + c.reason);
    EXPECT_FALSE(handedOver());
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(platform::Application::quitRequested());
    dialog().buttons[0]->click();
    EXPECT_TRUE(platform::Application::quitRequested());
  }
}

TEST_F(HotfixLoaderTest, NamesThatLeaveTheModuleFolderAreRefusedBeforeAnyRequest) {
  const std::vector<std::string> names = {"../escape.dll.bytes", "..", "", "sub/x.dll.bytes", "sub\\x.dll.bytes",
                                          "C:x.dll.bytes"};
  for (const std::string& bad : names) {
    SCOPED_TRACE(bad);
    TearDown();
    SetUp();
    modules.clear();
    const std::string dll = addCodeModule();
    publish();
    editManifest([&](boost::json::array& infos) { infos[0].as_object()["DllName"] = bad; });

    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(devserver->requests().size(), 1u);  // the manifest only
    EXPECT_EQ(errors(), std::vector<std::string>{"[Version]Download " + bad + " Failed : InvalidDllName"});
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialog().message->text(), "更新时发生了错误\nInvalidDllName");
    EXPECT_FALSE(fs::exists(persistent() / "escape.dll.bytes"));
    EXPECT_TRUE(fs::is_empty(localFolder()));
    EXPECT_FALSE(handedOver());
  }
}

TEST_F(HotfixLoaderTest, DownloadsRetryThreeTimesInARow) {
  struct Case {
    const char* name;
    int failures;  // answered with 500 before the path answers normally
    bool manifest;  // the fault hits the manifest, else the module
  };
  const Case cases[] = {{"module fails twice, then succeeds", 2, false},
                        {"module fails three times", 3, false},
                        {"manifest fails three times", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    modules.clear();
    const std::string dll = addCodeModule();
    publish();
    const std::string path = c.manifest ? manifestPath() : remotePath(dll, published(dll).dllMd5);
    devserver->setFaults(R"({")" + path + R"(": {"status": 500, "count": )" + std::to_string(c.failures) + "}}");

    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(count("Download File In " + devserver->url(path)), 3u);
    EXPECT_EQ(devserver->requestCount(path), 3u);
    if (c.failures < 3) {
      EXPECT_TRUE(errors().empty());
      EXPECT_TRUE(handedOver());
      EXPECT_EQ(readBytes(localFolder() / dll), readBytes(published(dll).serverFile));
    } else if (c.manifest) {
      // The loader's error dialog, whose button quits: the run cannot go on.
      EXPECT_EQ(errors(), std::vector<std::string>{"[Patchway]Download HotfixDll.Manifest Failed : ProtocolError"});
      ASSERT_TRUE(dialogShown());
      EXPECT_EQ(dialog().message->text(), "更新时发生了错误\nProtocolError");
      EXPECT_FALSE(handedOver());
    } else {
      EXPECT_EQ(errors(), std::vector<std::string>{"[Version]Download " + dll + " Failed : ProtocolError"});
      ASSERT_TRUE(dialogShown());
      EXPECT_EQ(dialog().message->text(), "更新时发生了错误\nProtocolError");
      EXPECT_FALSE(fs::exists(localFolder() / dll));
      EXPECT_FALSE(handedOver());
    }
  }
}

TEST_F(HotfixLoaderTest, TheTemporaryOfAModuleWriteKilledHalfWayIsSweptAndOtherFilesStay) {
  const std::string code = addCodeModule();
  publish();
  const pid_t child = ::fork();  // a writer that has ended
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string leftover = "." + code + ".tmp-" + std::to_string(child) + "-3";
  writeText(localFolder() / leftover, "half a module");
  writeText(localFolder() / "notes.txt", "not a module");
  ASSERT_TRUE(runToEnd());
  EXPECT_FALSE(fs::exists(localFolder() / leftover));
  EXPECT_TRUE(fs::exists(localFolder() / "notes.txt"));  // not listed, kept as the loader keeps it
  EXPECT_TRUE(errors().empty());
  EXPECT_TRUE(handedOver());
}

TEST_F(HotfixLoaderTest, AnEmptyModuleListStillHandsOver) {
  publish();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(messages(), (std::vector<std::string>{kChecked, kLoading}));
  EXPECT_EQ(firstIndex("Load "), -1);
  EXPECT_TRUE(errors().empty());
  EXPECT_TRUE(fs::is_directory(localFolder()));
  EXPECT_TRUE(handedOver());
}

TEST_F(HotfixLoaderTest, MetadataModulesAllLoadBeforeTheFirstCodeModule) {
  const std::string code1 = addCodeModule();
  const std::string meta1 = addMetadataModule();
  const std::string code2 = addCodeModule();
  const std::string meta2 = addMetadataModule();
  publish();
  ASSERT_TRUE(runToEnd());
  EXPECT_TRUE(errors().empty());
  const long lastAot = lastIndex("Load Aot Dll at path:");
  const long firstCode = firstIndex("Load Hotfix Dll at path:");
  ASSERT_GE(lastAot, 0);
  EXPECT_LT(lastAot, firstCode);
  // Each kind in manifest order.
  EXPECT_LT(firstIndex("Load Aot Dll at path:" + readAddress(meta1)), firstIndex("Load Aot Dll at path:" + readAddress(meta2)));
  EXPECT_LT(firstIndex("LoadHotfixAssembly succ " + code1), firstIndex("LoadHotfixAssembly succ " + code2));
  EXPECT_TRUE(handedOver());
}

TEST_F(HotfixLoaderTest, MetadataTheRuntimeHoldsAlreadyIsLoggedAndStartUpGoesOn) {
  const std::string meta = addMetadataModule();
  addCodeModule();
  publish();
  // The runtime holds this module's metadata already.
  const Bytes image = modules[0].plain;
  ASSERT_EQ(platform::SupplementaryMetadata::load(image, platform::MetadataMode::Superset),
            platform::MetadataLoadResult::Loaded);

  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(errors(), std::vector<std::string>{"Load AOT dll:" + meta + "(" + published(meta).dllMd5 +
                                               ") Failed : AlreadyLoaded"});
  EXPECT_EQ(static_cast<int>(platform::MetadataLoadResult::AlreadyLoaded), 5);
  EXPECT_TRUE(handedOver());
}

TEST_F(HotfixLoaderTest, InsideTheEditorMetadataIsSkippedAndCodeModulesLoad) {
  const std::string meta = addMetadataModule();
  const std::string code = addCodeModule();
  publish();
  ProcedureLoadHotfixTestAccess::standInForEditor(true);
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(firstIndex("Load Aot Dll at path:"), -1);
  EXPECT_EQ(count("LoadHotfixAssembly succ " + code), 1u);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(messages(), (std::vector<std::string>{kDownloading, kChecked}));
  EXPECT_TRUE(handedOver());
}

TEST_F(HotfixLoaderTest, AStoredCodeModuleThatTheRuntimeRefusesEndsTheRunWithTheQuittingDialog) {
  // Stored under its name but not a module the runtime can load (it decrypts to nothing):
  // the manifest lists its MD5, so nothing is fetched.
  const std::string code = addCodeModule();
  publish();
  const Bytes junk = {1, 2, 3};
  writeBytes(localFolder() / code, junk);
  editManifest([&](boost::json::array& infos) {
    infos[0].as_object()["DllMd5"] = platform::Md5::toHex(platform::Md5::of(junk));
  });
  ASSERT_TRUE(runToEnd());
  const auto failed = lines(LogLevel::Error, "Load Hotfix Dll [" + readAddress(code) + "] Failed : ");
  EXPECT_EQ(failed.size(), 1u);
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(dialog().message->text(), "更新时发生了错误\nModuleRefused");
  EXPECT_FALSE(handedOver());
  EXPECT_TRUE(musicPlaying());
}

}  // namespace

namespace {
using namespace hotfixtest;

TEST_F(LoaderTest, AModuleThatCannotBeWrittenEndsTheRunWithTheQuittingDialog) {
  const std::string dll = addCodeModule();
  publish();
  // A folder where the module's file belongs: the hashing pass skips it, the write fails.
  fs::create_directories(localFolder() / dll / "inside");
  ASSERT_TRUE(runToEnd());
  const auto failed = errors();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_TRUE(failed[0].starts_with("[Version]Write " + dll + " Failed : ")) << failed[0];
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(dialog().message->text(), "更新时发生了错误\nWriteFailed");
  EXPECT_TRUE(fs::is_directory(localFolder() / dll / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(localFolder()), fs::directory_iterator()), 1);  // no temporary left
  EXPECT_FALSE(handedOver());
}

}  // namespace
