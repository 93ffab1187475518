/*
 * Builds a temporary app package for a launcher test and takes it down again. SetUp registers the
 * types once per process, creates the folder tree and points AppFolders at it, and then makes the
 * frame loop on a manual clock. The write helpers place text or images under Assets and Resources
 * in that tree, so they can be used only after SetUp. Engine, component registry, wall clock,
 * package configuration and preferences are shared by the whole process, so TearDown resets them
 * before it deletes the folder.
 */
#include "launcher/LauncherFixture.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "framework/ComponentRegistry.h"
#include "framework/RegisterTypes.h"
#include "launcher/base/AppEntry.h"
#include "launcher/base/ProcedureBase.h"
#include "launcher/base/RegisterTypes.h"
#include "launcher/base/StartupFailure.h"
#include "launcher/startup/RegisterTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Texture.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/types/TypeRegistry.h"
#include "platform/ui/RegisterUiTypes.h"

namespace vexil_test {
namespace {

// The root template's procedure in these tests (the start-up procedures are not in them).
class ProcedureIdle : public Game::ProcedureBase {};

// TearDown leaves the type registry alone, so the registrations last for the whole process and a
// second call must do nothing.
void registerOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::registerUiTypes();
  platform::registerAudioTypes();
  Vexil::RegisterFrameworkTypes();
  Game::RegisterLauncherBaseTypes();
  Game::Splash::RegisterLauncherStartupTypes();
  platform::TypeRegistry::shared().add(
      platform::TypeInfo::of<ProcedureIdle>("Test.ProcedureIdle", {Game::ProcedureBase::kTypeName}));
}

// Makes missing parent folders and replaces an existing file, so a test can write the same name
// several times with new contents.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

void LauncherTest::SetUp() {
  registerOnce();
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter does the same
  // for tests within one process.
  folder = std::filesystem::temp_directory_path() /
           ("vexil-launcher-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A run that ended without TearDown may have left a folder under the same process id.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Assets");
  std::filesystem::create_directories(folder / "Resources");
  std::filesystem::create_directories(folder / "data");
  // Closed before the folders change, so that a store opened earlier is not carried over into this
  // test's data folder.
  platform::Preferences::close();
  platform::AppFolders::configure(folder / "data", folder / "Assets", folder / "Resources");
  Game::StartupFailure::Clear();
  clock = std::make_shared<platform::ManualClock>();
  // The loop shares the clock with the fixture, which is how frame() can advance time and then
  // step.
  loop = std::make_unique<platform::FrameLoop>(clock);
}

void LauncherTest::TearDown() {
  // The engine is reset first, while the loop, the component registry and the files are still
  // there.
  platform::Engine::reset();
  loop.reset();
  Vexil::ComponentRegistry::Clear();
  // Without this, later tests would go on reading the frozen time of the test that set it.
  Game::AppEntry::SetWallClock(nullptr);
  Game::AppEntry::PkgConfig(nullptr);
  Game::StartupFailure::Clear();
  platform::Preferences::close();
  std::filesystem::remove_all(folder);
}

void LauncherTest::writeAsset(const std::string& relative, const std::string& text) {
  writeFile(folder / "Assets" / relative, text);
}

void LauncherTest::writeResource(const std::string& relative, const std::string& text) {
  writeFile(folder / "Resources" / relative, text);
}

void LauncherTest::writeSplashImage(const std::string& name) {
  platform::Texture texture(name, 4, 2);
  texture.setPixel(1, 1, 0xFF0000FFu);
  // Encodes a real 4 by 2 image, so code that loads it goes through actual PNG decoding. The
  // extension is added here; callers pass the bare name.
  auto png = texture.encodePng();
  std::filesystem::create_directories(folder / "Resources" / "SplashRes");
  platform::Files::writeAllBytes(folder / "Resources" / "SplashRes" / (name + ".png"), png);
}

void LauncherTest::writeRootTemplate(const std::string& name) {
  // The file name is fixed and only the object's name varies, so loading "Vexil" works for any
  // name. The name is pasted into the JSON as it is and must not contain quotes or backslashes.
  // The procedure named here has to match the one added in registerOnce.
  writeResource("Vexil.json", R"({"name": ")" + name + R"(", "components": [
      {"type": "Vexil.BaseComponent", "fields": {}},
      {"type": "Vexil.StateMachineComponent", "fields": {}},
      {"type": "Vexil.ProcedureComponent", "fields": {"m_AvailableProcedureTypeNames": ["Test.ProcedureIdle"],
                                                       "m_EntranceProcedureTypeName": "Test.ProcedureIdle"}},
      {"type": "Vexil.ObjectPoolComponent", "fields": {}},
      {"type": "Vexil.EventComponent", "fields": {}},
      {"type": "Game.AppEntry", "fields": {}}]})");
}

}  // namespace vexil_test
