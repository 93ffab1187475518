// PatchwayX: the update package's static facade.
//
//   [Shared state]       the settings of the latest flow start, the live bundle manager,
//                        the download address and the in-memory local manifest
//   [Paths]              local folders and the platform folder name
//   [Routine host]       BeginCoroutine / Stop on the one "[PATCHWAY_COR_SUPPORT]" host
//   [Settings event]     OnSettingLoaded, whose handlers may be added and removed from any thread
//   [Log hooks]          Log / Error, which write nothing
//
// The class is never instantiated. Its members are spread over PatchwayX*.cpp files, one per
// concern; all of them run on the frame thread unless a line says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHost.h"
#include "patchway/SettingLoadedEvent.h"

namespace Patchway::Runtime {

class Bundle;
class BundleDownloadAsyncOpeation;
class BundleManager;
class BundleManifest;
class IPatchwayVisual;
class PatchwayCoroutiner;
class PatchwaySetting;
struct UpdateRun;

// Raised for a platform that has no bundle folder name.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The platforms the package knows folder names for; `Other` stands for the rest (editors included).
enum class PatchwayPlatform { Android, IPhonePlayer, WindowsPlayer, Other };

class PatchwayX {
 public:
  PatchwayX() = delete;

  // ---- [Shared state] ------------------------------------------------------------------
  // The live bundle manager; null until a run of the update flow completes.
  static const std::shared_ptr<BundleManager>& BundleMgr();
  // The settings loaded by the latest flow start; null before the first start.
  static PatchwaySetting* Setting();

  // ---- [Paths] (computed on every call) ------------------------------------------------
  // Folder of the downloaded bundles and of the persisted "PatchManifest.json".
  static std::string LocalBundlePath();
  // Folder offered to the downloaded code for its configuration files.
  static std::string LocalConfigPath();
  // Folder of the stored hot-update modules.
  static std::string LocalHofixDllPath();
  // Bundle folder name of the running platform; throws NotImplementedError("not support platform")
  // on a platform without one.
  static std::string PlatformFoldName();
  // The same rule for a given platform.
  static std::string PlatformFoldName(PatchwayPlatform platform);
  // The platform this build runs as.
  static PatchwayPlatform RunningPlatform();

  // ---- [Routine host] ------------------------------------------------------------------
  // Starts `routine` on the package's routine host, creating the host first when needed. The
  // routine's first step runs inside this call.
  static platform::RoutineHandle BeginCoroutine(platform::Routine routine);
  // Stops a routine that BeginCoroutine started. Never creates the host.
  static void Stop(platform::RoutineHandle handle);

  // ---- [Settings event] ----------------------------------------------------------------
  // Raised by each flow start right after `Setting` is assigned, on the frame thread.
  static SettingLoadedEvent& OnSettingLoaded();

  // ---- [Log hooks] (package-internal) --------------------------------------------------
  // Both write nothing: the package's reports are silent in this system.
  static void Log(std::string_view message);
  static void Error(std::string_view message);

 private:
  friend class PatchwayXTestAccess;
  friend struct UpdateRun;

  static constexpr std::string_view LOG_TAG = "[Patchway]";

  // Root of the local folders: the app's persistent data folder.
  static std::string DownloadRoot();
  // Makes sure the routine host exists: creates it when it was never made or was destroyed.
  static void prepareCoroutine();
  // Step 2 of a flow start: loads "PatchwaySettings" into `Setting`, raises OnSettingLoaded,
  // then takes the download address from the settings.
  static void loadSetting();

  static platform::Ref<PatchwayCoroutiner> s_coroutineBehaviour;
  static std::shared_ptr<BundleManager> s_bundleMgr;
  // A handle, so the loaded asset counts as referenced (unused-asset unloading keeps it).
  static platform::Ref<PatchwaySetting> s_setting;
  static SettingLoadedEvent s_onSettingLoaded;
  static std::string s_downloadURL;
  static std::shared_ptr<BundleManifest> s_localManifest;
  // The process-wide lock of the persisted manifest; taken by the background writer of on-demand
  // downloads for the bundle folder's creation and for each manifest update and write.
  static std::mutex m_manifestWriteLocker;

  // ---- [On-demand downloads] (PatchwayX.Download.cpp) ----------------------------------
 public:
  // The address of a bundle's file under the download address: its file name without folder
  // part and extension, ".", its hash, then the extension (ui_main.ab, 3f2a -> ui_main.3f2a.ab).
  static std::string BundleDownloadUrl(const Bundle& bundle);
  // Starts the download of one bundle; its request is sent when this returns.
  static std::shared_ptr<BundleDownloadAsyncOpeation> DownloadBundleAsync(const std::shared_ptr<Bundle>& bundle);
  // Downloads and stores one bundle, blocking the calling (frame) thread; true on success.
  static bool DownloadBundle(const std::shared_ptr<Bundle>& bundle);
  // The poll that starts, then reports, the background write of a downloaded bundle; true once
  // it has finished. Only BundleDownloadAsyncOpeation::keepWaiting calls it.
  static bool PrepareFile(BundleDownloadAsyncOpeation& opt);
  // The manifest lock: held by every writer of the shared local manifest and of its file.
  static std::mutex& ManifestLock();

 private:
  friend class BundleDownloadAsyncOpeation;
  // Drops an operation's pending-write entry (when the operation goes).
  static void ForgetPrepareTask(const BundleDownloadAsyncOpeation* opt);
  // The pending background writes: operation -> finished; guarded by m_prepareTasksLocker.
  static std::mutex m_prepareTasksLocker;
  static std::unordered_map<const BundleDownloadAsyncOpeation*, bool> m_prepareTasks;
  // ---- [end of on-demand downloads] ----------------------------------------------------

  // ---- [Update flow] (PatchwayX.Update.cpp) --------------------------------------------
 public:
  // One run of the start-up update, reporting to `visual`; nothing runs until BeginCoroutine
  // starts it. A visual that is an engine object and gets destroyed ends the run quietly.
  static platform::Routine StartPatchway(IPatchwayVisual* visual);

 private:
  // The device's manifest: the persisted "PatchManifest.json", else the in-package
  // "InstallPatchManifest.json" (read with a blocking wait), else null.
  static std::shared_ptr<BundleManifest> GetLocalManifest();
  // Bundle requests the flow keeps in flight at once: the build setting kFlowInFlight (tests
  // run the flow with other values; 1 fetches strictly one after the other).
  static std::size_t s_requestsInFlight;
  // ---- [end of update flow] ------------------------------------------------------------
};

}  // namespace Patchway::Runtime
