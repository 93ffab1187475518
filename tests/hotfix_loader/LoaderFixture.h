// Test support for the hot-update loader: a release made with the publisher in a temporary
// folder (the sample release's bundles, the sample game module and metadata images of the
// test's own), served by the devserver on 127.0.0.1; the update screen and the start-up
// music from the sample package; the update package's state set as a completed update flow
// leaves it; a frame loop on a manual clock; the engine log and the screen's message line
// recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/ProcedureComponent.h"
#include "framework/RegisterTypes.h"
#include "hotfix_loader/LoaderTestAccess.h"
#include "hotfix/ProcedureLoadHotfix.h"
#include "hotfix/RegisterTypes.h"
#include "launcher/base/NativeScreensRegister.h"
#include "launcher/base/NativeUpdateUI.h"
#include "launcher/base/StartBMG.h"
#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "patchway/RegisterTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Md5.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Resources.h"
#include "platform/log/Log.h"
#include "platform/runtime/MetadataImage.h"
#include "platform/runtime/SupplementaryMetadata.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"
#include "platform_net/DevServerFixture.h"
#include "publish/Publisher.h"
#include "support/AudioOut.h"
#include "support/LogRecorder.h"
#include "support/Templates.h"
#include "vexil/BuildSettings.h"

namespace hotfixtest {

namespace fs = std::filesystem;
using Game::ProcedureLoadHotfix;
using Game::ProcedureLoadHotfixTestAccess;
using Patchway::Runtime::PatchwayXTestAccess;
using Bytes = std::vector<std::uint8_t>;

inline const fs::path kSourceDir = vexil::build::kSourceDir;
inline constexpr const char* kSub = "line";
inline constexpr const char* kLaunchSceneObject = "GameMain";  // the launch scene's object

inline Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string readText(const fs::path& path) {
  const Bytes bytes = readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}
inline void writeBytes(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline void writeText(const fs::path& path, std::string_view text) { writeBytes(path, Bytes(text.begin(), text.end())); }

using testsupport::LogLine;

// One module of the release under test.
struct ReleaseModule {
  std::string dllName;
  bool isAot = false;
  Bytes plain;  // what the publisher encrypts
};

class LoaderTest : public ::testing::Test {
 public:
  void SetUp() override {
    for (const fs::path& folder : {content(), server(), package(), persistent()}) fs::remove_all(folder);
    platform::Engine::reset();
    platform::AssetBundle::unloadAll(true);
    platform::registerUiTypes();
    platform::registerAudioTypes();
    Vexil::RegisterFrameworkTypes();
    Patchway::Runtime::RegisterPatchwayTypes();
    Game::RegisterNativeScreenTypes();
    Game::RegisterHotfixTypes();
    platform::AppFolders::configure(persistent(), package(), kSourceDir / "samples/package/Resources");
    platform::Screen::setResolution(1280, 720);
    loop = std::make_unique<platform::FrameLoop>(clock);
    // Every step of the run resumes in phase 4; what it shows is recorded right after.
    m_hook = platform::FrameLoop::addHook(platform::Phase::AfterUpdates, [this] { recordMessage(); });
    m_log.emplace();

    // Kept across the launch scene's load, so what they show after the hand-over is readable.
    instantiate("NativeUI/NativeUpdateUI")->keepAcrossSceneLoads();
    instantiate("NativeUI/StartBMG")->keepAcrossSceneLoads();
    testsupport::audioOutFile();  // the music plays into the test's WAV output
    StartBMG::self->Play();
    setting = std::make_unique<Patchway::Runtime::PatchwaySetting>();
    PatchwayXTestAccess::setSetting(setting.get());
  }

  void TearDown() override {
    ProcedureLoadHotfixTestAccess::standInForEditor(std::nullopt);
    PatchwayXTestAccess::setBundleMgr(nullptr);
    PatchwayXTestAccess::setLocalManifest(nullptr);
    PatchwayXTestAccess::setSetting(nullptr);
    platform::FrameLoop::removeHook(m_hook);
    m_log.reset();
    platform::AssetBundle::unloadAll(true);
    platform::Engine::reset();
    platform::AudioDevice::shared().close();
    loop.reset();
  }

  static platform::SceneObject* instantiate(const std::string& name) { return testsupport::instantiate(name); }

  // ---- the release --------------------------------------------------------------------
  fs::path content() const { return m_root.path() / "content"; }
  fs::path server() const { return m_root.path() / "server"; }
  fs::path package() const { return m_root.path() / "package"; }
  fs::path persistent() const { return m_root.path() / "persistent"; }
  fs::path localFolder() const { return persistent() / "HotfixDll"; }
  fs::path remoteFolder() const { return server() / kSub / "Bundles/Android/HotfixPatch"; }
  // The path the server answers a module under (for request counts and faults).
  std::string remotePath(const std::string& dllName, const std::string& md5) const {
    return std::string("/") + kSub + "/Bundles/Android/HotfixPatch/" + ProcedureLoadHotfix::DllDownloadName(dllName, md5);
  }
  std::string manifestPath() const { return std::string("/") + kSub + "/Bundles/Android/HotfixPatch/HotfixDllManifest.json"; }

  // A code module: the sample game module under a name no earlier case loaded (a process
  // loads a module name once).
  std::string addCodeModule() {
    static int counter = 0;
    const std::string name = "Game.Logic." + std::to_string(++counter) + ".dll.bytes";
    static const Bytes game = readBytes(VEXIL_GAME_MODULE);
    modules.push_back({name, false, game});
    return name;
  }
  // A metadata module for an ahead-of-time module of its own (declared to the runtime).
  std::string addMetadataModule() {
    static int counter = 0;
    const std::string host = "Test.Aot." + std::to_string(++counter);
    platform::SupplementaryMetadata::registerAotModule(host, {"std::vector<int>"});
    platform::MetadataImage image{host, {"std::vector<int>", "std::vector<Game::Item>"}};
    const std::string name = host + ".Metadata.dll.bytes";
    modules.push_back({name, true, image.encode()});
    return name;
  }

  // Builds the release (the sample release's bundles and the listed modules), starts the
  // server, and sets the settings, download address, local manifest and bundle manager.
  void publish() {
    fs::create_directories(content());
    fs::copy(kSourceDir / "samples/release/Assets", content() / "Assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    boost::json::value description = boost::json::parse(readText(kSourceDir / "samples/release/release.json"));
    boost::json::array dlls;
    for (const ReleaseModule& m : modules) {
      writeBytes(content() / "modules" / m.dllName, m.plain);
      dlls.push_back({{"File", "modules/" + m.dllName}, {"DllName", m.dllName}, {"IsAot", m.isAot}});
    }
    description.as_object()["HotfixDlls"] = dlls;
    writeText(content() / "release.json", boost::json::serialize(description));
    Vexil::Publish::PublishOptions options{content(), server(), package(), kSub, "Android"};
    options.createTime = "2024-06-01 10:00:00";
    result = Vexil::Publish::publish(options);

    devserver = std::make_unique<devtest::DevServer>(devtest::DevServerOptions{.root = server()});
    setting->RootPath = devserver->baseUrl();
    setting->SubPath = kSub;
    PatchwayXTestAccess::setDownloadURL(setting->GetDownloadUrl());
    auto local = Patchway::Runtime::BundleManifest::FromJson(readText(package() / "Bundles/InstallPatchManifest.json"));
    PatchwayXTestAccess::setLocalManifest(local);
    PatchwayXTestAccess::setBundleMgr(std::make_shared<Patchway::Runtime::BundleManager>(local, result.remoteManifest));
  }
  const Vexil::Publish::PublishedModule& published(const std::string& dllName) const {
    for (const auto& m : result.modules)
      if (m.dllName == dllName) return m;
    throw std::runtime_error("no module " + dllName);
  }
  // Stores a published module in the local folder as a device that has it would.
  void store(const std::string& dllName) {
    writeBytes(localFolder() / dllName, readBytes(published(dllName).serverFile));
  }
  // Edits the served module manifest.
  void editManifest(const std::function<void(boost::json::array& dllInfos)>& edit) {
    boost::json::value manifest = boost::json::parse(readText(remoteFolder() / "HotfixDllManifest.json"));
    edit(manifest.as_object()["DllInfos"].as_array());
    writeText(remoteFolder() / "HotfixDllManifest.json", boost::json::serialize(manifest));
  }

  // ---- the run ------------------------------------------------------------------------
  // Runs PrepareHotfixDll to its end; false when 20 s of real time passed first.
  bool runToEnd() {
    beginRecording();
    auto run = ProcedureLoadHotfixTestAccess::run();
    recordMessage();
    const bool ended = stepUntil([&] { return run.isDone(); });
    frames(3);  // the launch scene's objects start
    return ended;
  }
  bool stepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock->advance(1.0 / 60);
      loop->step();
    }
  }

  bool handedOver() const { return platform::SceneObject::find(kLaunchSceneObject) != nullptr; }
  bool musicPlaying() const {
    auto* source = StartBMG::self ? StartBMG::self->sceneObject()->getComponent<platform::AudioSource>() : nullptr;
    return source != nullptr && source->isPlaying();
  }

  // ---- what it showed and logged ------------------------------------------------------
  // Starts recording the message line (call right before the run starts).
  void beginRecording() {
    m_messages.clear();
    recordMessage();
  }
  // The message line's texts since the run started, each change once, in order.
  std::vector<std::string> messages() const {
    return m_messages.empty() ? m_messages : std::vector<std::string>(m_messages.begin() + 1, m_messages.end());
  }
  bool dialogShown() const {
    auto* screen = NativeUpdateUI::Instance();
    return screen != nullptr && screen->_confirmUI->sceneObject()->isActive();
  }
  platform::DialogView dialog() const { return NativeUpdateUI::Instance()->_confirmUI->dialogView(); }

  std::vector<LogLine> log() const { return m_log->all(); }
  std::vector<std::string> lines(platform::LogLevel level, std::string_view prefix = "") const {
    return m_log->lines(level, prefix);
  }
  std::vector<std::string> errors() const { return lines(platform::LogLevel::Error); }
  std::size_t count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& line : log()) n += line.message == text ? 1u : 0u;
    return n;
  }
  // Position of the first line starting with `prefix`, or -1.
  long firstIndex(std::string_view prefix) const {
    const auto all = log();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].message.starts_with(prefix)) return static_cast<long>(i);
    return -1;
  }
  long lastIndex(std::string_view prefix) const {
    const auto all = log();
    for (std::size_t i = all.size(); i-- > 0;)
      if (all[i].message.starts_with(prefix)) return static_cast<long>(i);
    return -1;
  }
  std::string readAddress(const std::string& dllName) const { return "file://" + localFolder().string() + "/" + dllName; }

  std::vector<ReleaseModule> modules;
  Vexil::Publish::PublishResult result;
  std::unique_ptr<devtest::DevServer> devserver;
  std::unique_ptr<Patchway::Runtime::PatchwaySetting> setting;
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::unique_ptr<platform::FrameLoop> loop;

 private:
  void recordMessage() {
    auto* screen = NativeUpdateUI::Instance();
    if (screen == nullptr || !screen->_message) return;
    const std::string& text = screen->_message->text();
    if (m_messages.empty() || m_messages.back() != text) m_messages.push_back(text);
  }

  devtest::TempFolder m_root;
  std::optional<testsupport::LogRecorder> m_log;
  platform::FrameLoop::HookId m_hook{};
  std::vector<std::string> m_messages;
};

}  // namespace hotfixtest
