// PatchwayX: shared state, local paths, the platform folder name, the routine host, the
// settings event and the log hooks.
#include "patchway/PatchwayX.h"

#include "patchway/PatchwayCoroutiner.h"
#include "patchway/PatchwaySetting.h"
#include "platform/core/SceneObject.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Resources.h"

namespace Patchway::Runtime {

namespace {
constexpr const char* kHostObjectName = "[PATCHWAY_COR_SUPPORT]";
}  // namespace

platform::Ref<PatchwayCoroutiner> PatchwayX::s_coroutineBehaviour;
std::shared_ptr<BundleManager> PatchwayX::s_bundleMgr;
platform::Ref<PatchwaySetting> PatchwayX::s_setting;
SettingLoadedEvent PatchwayX::s_onSettingLoaded;
std::string PatchwayX::s_downloadURL;
std::shared_ptr<BundleManifest> PatchwayX::s_localManifest;
std::mutex PatchwayX::m_manifestWriteLocker;

// ---- [Shared state] --------------------------------------------------------------------

const std::shared_ptr<BundleManager>& PatchwayX::BundleMgr() { return s_bundleMgr; }

PatchwaySetting* PatchwayX::Setting() { return s_setting.get(); }

void PatchwayX::loadSetting() {
  s_setting = platform::Ref<PatchwaySetting>(platform::Resources::load<PatchwaySetting>(PatchwaySetting::kAssetName));
  if (!s_setting) {
    // The asset is part of the build; without it there is no download address.
    throw std::runtime_error("settings asset \"PatchwaySettings\" not found");
  }
  s_onSettingLoaded.raise();
  s_downloadURL = s_setting->GetDownloadUrl();
}

// ---- [Paths] ---------------------------------------------------------------------------

std::string PatchwayX::DownloadRoot() { return platform::AppFolders::persistentDataFolder().string(); }

std::string PatchwayX::LocalBundlePath() { return DownloadRoot() + "/Bundles/" + PlatformFoldName(); }

std::string PatchwayX::LocalConfigPath() { return DownloadRoot() + "/Configs"; }

std::string PatchwayX::LocalHofixDllPath() { return DownloadRoot() + "/HotfixDll"; }

PatchwayPlatform PatchwayX::RunningPlatform() {
  // The desktop build stands in for the Android player.
  return PatchwayPlatform::Android;
}

std::string PatchwayX::PlatformFoldName() { return PlatformFoldName(RunningPlatform()); }

std::string PatchwayX::PlatformFoldName(PatchwayPlatform platform) {
  switch (platform) {
    case PatchwayPlatform::WindowsPlayer:
      return "Windows";
    case PatchwayPlatform::IPhonePlayer:
      return "IOS";
    case PatchwayPlatform::Android:
      return "Android";
    case PatchwayPlatform::Other:
      break;
  }
  throw NotImplementedError("not support platform");
}

// ---- [Routine host] --------------------------------------------------------------------

void PatchwayX::prepareCoroutine() {
  if (s_coroutineBehaviour) {
    return;  // a destroyed host reads absent, so this also covers "destroyed"
  }
  platform::SceneObject* host = platform::SceneObject::create(kHostObjectName);
  s_coroutineBehaviour = platform::Ref<PatchwayCoroutiner>(host->addComponent<PatchwayCoroutiner>());
  host->keepAcrossSceneLoads();
}

platform::RoutineHandle PatchwayX::BeginCoroutine(platform::Routine routine) {
  prepareCoroutine();
  return s_coroutineBehaviour->startRoutine(std::move(routine));
}

void PatchwayX::Stop(platform::RoutineHandle handle) {
  if (!s_coroutineBehaviour) {
    return;
  }
  s_coroutineBehaviour->stopRoutine(handle);
}

// ---- [Settings event] ------------------------------------------------------------------

SettingLoadedEvent& PatchwayX::OnSettingLoaded() { return s_onSettingLoaded; }

// ---- [Log hooks] -----------------------------------------------------------------------

void PatchwayX::Log(std::string_view) {}

void PatchwayX::Error(std::string_view) {}

}  // namespace Patchway::Runtime
