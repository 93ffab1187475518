// ProcedureCheckGameVersion: the version check against the game's web server, then the
// update flow, then the hand-over to the hot-update loader.
//
// Entry: asks "{WebServer}/versionEvent/comparision?packageNo=..&versionNo=..&channelId=0"
// (synchronous, on the frame thread, up to 11 attempts of 2,000 ms) and shows the outcome on
// the update screen. A failed or refused check leaves a dialog up and the procedure where it
// is. A passed one stores "AppleAudit" and, outside store-audit mode, the server's package
// configuration ("PackageInfoJson"), reloads AppEntry::PkgConfig from them, then starts the
// update flow, whose settings are redirected to the live configuration's download root each
// time they load. Each update moves on to ProcedureLoadHotfix once the update screen's done
// flag is up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "launcher/base/ProcedureBase.h"
#include "patchway/SettingLoadedEvent.h"

class NativeUpdateUI;

namespace Patchway::Runtime {
class PatchwaySetting;
}

namespace Game {

namespace Package {
class PackageInfo;
}

class ProcedureCheckGameVersion : public ProcedureBase {
 public:
  static constexpr const char* kTypeName = "Game.ProcedureCheckGameVersion";
  // How long one attempt of the version request waits for its answer.
  static constexpr int kResponseTimeoutMs = 2000;
  // Retries after the first attempt of the version request.
  static constexpr std::int32_t kHttpRequestTimes = 10;

  // GETs `url` and returns its body as text, or "Empty" once the attempt fails with no retry
  // left; each failure with retries left takes one and tries again at once. Throws
  // platform::InvalidAddress, before anything is sent, when `url` is not an http or https address.
  std::string HttpGet(const std::string& url);

  ~ProcedureCheckGameVersion() override;

 protected:
  void OnEnter(Vexil::ProcedureStateMachine& procedureOwner) override;
  void OnUpdate(Vexil::ProcedureStateMachine& procedureOwner, float gameDelta, float realDelta) override;
  void OnDestroy(Vexil::ProcedureStateMachine& procedureOwner) override;

  // Whether the version check runs: the update package's master switch.
  virtual bool IsCheckEnabled(const Patchway::Runtime::PatchwaySetting& settings) const;

 private:
  // Runs the check and shows its outcome; true when the app may go on. `copyright` ends as the
  // reply's notice text when it has one, else the configuration's.
  bool CheckMainVersion(NativeUpdateUI& visualUI, const Package::PackageInfo& packageInfo,
                        std::optional<std::string>& copyright);
  // The dialog of every reply the check cannot use; its button quits the app.
  static void ShowNetworkFailure(NativeUpdateUI& visualUI);
  // AppEntry::PkgConfig = PackageInfo::Create(false); keeps the live one when that is no record.
  static void ReloadPackageConfig();
  // Points the update settings' download root at the live package configuration.
  static void OnSettingLoaded();
  void StopListening();

  std::int32_t _httpRequestTimes = 0;
  std::optional<Patchway::Runtime::SettingLoadedEvent::HandlerId> m_settingLoadedHandler;
  bool m_reportedMissingNext = false;
};

}  // namespace Game
