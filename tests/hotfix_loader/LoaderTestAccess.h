// Reaches what the hot-update loader's tests and benchmark set and run: the update package's
// state as a completed update flow leaves it, and the loader's private steps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "hotfix/ProcedureLoadHotfix.h"
#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {
// Sets what a completed run of the update flow leaves behind.
class PatchwayXTestAccess {
 public:
  static void setDownloadURL(std::string url) { PatchwayX::s_downloadURL = std::move(url); }
  static void setLocalManifest(std::shared_ptr<BundleManifest> manifest) { PatchwayX::s_localManifest = std::move(manifest); }
  static void setBundleMgr(std::shared_ptr<BundleManager> manager) { PatchwayX::s_bundleMgr = std::move(manager); }
  static void setSetting(PatchwaySetting* setting) { PatchwayX::s_setting = platform::Ref<PatchwaySetting>(setting); }
};
}  // namespace Patchway::Runtime

namespace Game {
// Runs the loader's private steps and stands in for the engine's editor.
class ProcedureLoadHotfixTestAccess {
 public:
  static platform::Task<> run() { return ProcedureLoadHotfix::PrepareHotfixDll(); }
  static platform::Task<ProcedureLoadHotfix::DllList> checkLocal() { return ProcedureLoadHotfix::CheckLocalHotfixMD5(); }
  static void standInForEditor(std::optional<bool> editor) { ProcedureLoadHotfix::s_editorStandIn = editor; }
};
}  // namespace Game
