#include "platform/audio/AudioDevice.h"
#include "support/AudioOut.h"
#include "launcher_version/VersionCheckFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <typeindex>

#include "framework/ComponentRegistry.h"
#include "framework/ProcedureComponent.h"
#include "framework/RegisterTypes.h"
#include "hotfix/RegisterTypes.h"
#include "launcher/base/AppEntry.h"
#include "launcher/base/NativeScreensRegister.h"
#include "launcher/base/NativeUpdateUI.h"
#include "launcher/base/ProcedureBase.h"
#include "launcher/base/RegisterTypes.h"
#include "launcher/startup/ProcedureCheckGameVersion.h"
#include "launcher/startup/RegisterTypes.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/RegisterTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Preferences.h"
#include "platform/types/TypeRegistry.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"
#include "sdk/RegisterTypes.h"
#include "support/Templates.h"
#include "vexil/BuildSettings.h"

namespace version_test {

namespace {

// The version check with the update package's master switch off.
class VersionCheckDisabled : public Game::ProcedureCheckGameVersion {
 protected:
  bool IsCheckEnabled(const Patchway::Runtime::PatchwaySetting&) const override { return false; }
};

void registerOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::registerUiTypes();
  platform::registerAudioTypes();
  Vexil::RegisterFrameworkTypes();
  Patchway::Runtime::RegisterPatchwayTypes();
  Game::RegisterLauncherBaseTypes();
  Game::RegisterNativeScreenTypes();
  Game::RegisterHotfixTypes();
  Game::RegisterSdkTypes();
  Game::Splash::RegisterLauncherStartupTypes();
  platform::TypeRegistry::shared().add(platform::TypeInfo::of<VersionCheckDisabled>("Test.VersionCheckDisabled",
                                                            {Game::ProcedureCheckGameVersion::kTypeName}));
}

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using testsupport::instantiate;

}  // namespace

fs::path samplePackage() { return fs::path(vexil::build::kSourceDir) / "samples/package"; }

fs::path sampleReplies(const std::string& set) { return fs::path(vexil::build::kSourceDir) / "samples/replies" / set; }

RefusedPort::RefusedPort() {
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot bind a loopback port");
  }
  m_port = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() {
  if (m_fd >= 0) ::close(m_fd);
}

void VersionCheckTest::SetUp() {
  registerOnce();
  testsupport::audioOutFile();  // the start-up music plays into the test's WAV output
  platform::Engine::reset();
  platform::Preferences::close();
  for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
  fs::create_directories(folder.path() / "Assets");
  fs::create_directories(folder.path() / "data");
  fs::copy(samplePackage() / "Resources", folder.path() / "Resources", fs::copy_options::recursive);
  platform::AppFolders::configure(folder.path() / "data", folder.path() / "Assets", folder.path() / "Resources");
  platform::Screen::setResolution(1280, 720);
  writeChannelType(0);
  m_log.emplace();
  m_clock = std::make_shared<platform::ManualClock>();
  m_loop = std::make_unique<platform::FrameLoop>(m_clock);
}

void VersionCheckTest::TearDown() {
  platform::Engine::reset();
  platform::AudioDevice::shared().close();
  m_loop.reset();
  Vexil::ComponentRegistry::Clear();
  Game::AppEntry::PkgConfig(nullptr);
  platform::Preferences::close();
  m_log.reset();
}

void VersionCheckTest::freshCase() {
  TearDown();
  SetUp();
}

void VersionCheckTest::writePackage(const std::string& webServer, const std::string& hotfixInterface) {
  boost::json::value config = boost::json::parse(readFile(samplePackage() / "Assets/PackageInfo.json"));
  config.as_object()["WebServer"] = webServer;
  config.as_object()["HotfixInterface"] = hotfixInterface;
  writeFile(folder.path() / "Assets/PackageInfo.json", boost::json::serialize(config));
}

void VersionCheckTest::writeChannelType(std::int32_t channelType) {
  writeFile(folder.path() / "Resources/OrvikSdkSettings.json",
            R"({"type": "Orvik.OrvikSdkSettings", "fields": {"ChannelType": )" + std::to_string(channelType) + "}}");
}

fs::path VersionCheckTest::writeReplies(const std::string& body) {
  fs::path replies = folder.path() / ("replies-" + std::to_string(m_replySets++));
  writeFile(replies / "versionEvent_comparision.json", body);
  return replies;
}

void VersionCheckTest::start(const std::string& entrance) {
  boost::json::object procedures{
      {"m_AvailableProcedureTypeNames", boost::json::array{kLaunch, kCheck, kLoadHotfix, "Test.VersionCheckDisabled"}},
      {"m_EntranceProcedureTypeName", entrance}};
  boost::json::object root{{"name", "Vexil"},
                           {"components", boost::json::array{
                                              boost::json::object{{"type", "Vexil.BaseComponent"}, {"fields", boost::json::object{}}},
                                              boost::json::object{{"type", "Vexil.StateMachineComponent"}, {"fields", boost::json::object{}}},
                                              boost::json::object{{"type", "Vexil.ProcedureComponent"}, {"fields", procedures}},
                                              boost::json::object{{"type", "Vexil.ObjectPoolComponent"}, {"fields", boost::json::object{}}},
                                              boost::json::object{{"type", "Vexil.EventComponent"}, {"fields", boost::json::object{}}},
                                              boost::json::object{{"type", "Game.AppEntry"}, {"fields", boost::json::object{}}},
                                          }}};
  writeFile(folder.path() / "Resources/Vexil.json", boost::json::serialize(root));

  instantiate("NativeUI/NativeUpdateUI");
  instantiate("NativeUI/StartBMG");
  instantiate("Vexil")->setName("Vexil");
  const std::string until = entrance == kLaunch ? kCheck : entrance;
  for (int i = 0; i < 10 && currentProcedure() != until; ++i) frame();
  ASSERT_EQ(currentProcedure(), until);
}

void VersionCheckTest::frame() {
  m_clock->advance(1.0 / 60);
  m_loop->step();
}

std::string VersionCheckTest::currentProcedure() const {
  Vexil::ProcedureComponent* procedures = Game::AppEntry::Procedure();
  Vexil::ProcedureBase* current = procedures != nullptr ? procedures->CurrentProcedure() : nullptr;
  if (current == nullptr) return "<none>";
  const platform::TypeInfo* info = platform::TypeRegistry::shared().find(std::type_index(typeid(*current)));
  return info != nullptr ? info->name() : "<unregistered>";
}

std::vector<std::string> VersionCheckTest::lines(platform::LogLevel level, const std::string& prefix) const {
  return m_log->lines(level, prefix);
}

std::vector<LogLine> VersionCheckTest::logLines() const { return m_log->all(); }

platform::DialogView VersionCheckTest::dialog() const { return NativeUpdateUI::Instance()->_confirmUI->dialogView(); }

bool VersionCheckTest::dialogShown() const { return dialog().root->isActive(); }

std::vector<std::string> VersionCheckTest::shownButtons() const {
  std::vector<std::string> labels;
  for (const auto& button : dialog().buttons) {
    if (!button->sceneObject()->isActive()) continue;
    platform::Text* label = button->label();
    labels.push_back(label != nullptr ? label->text() : "<no label>");
  }
  return labels;
}

std::string VersionCheckTest::messageLine() const { return NativeUpdateUI::Instance()->_message->text(); }

std::string VersionCheckTest::downloadAddress(const std::optional<std::string>& root,
                                              const std::optional<std::string>& sub) {
  return root.value_or("") + "/" + sub.value_or("");
}

}  // namespace version_test
