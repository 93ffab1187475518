// Reaches the update package's shared state: sets what a completed run of the update flow
// leaves behind, and reads the local manifest and the pending-write table back.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"

namespace Patchway::Runtime {
class PatchwayXTestAccess {
 public:
  static void setDownloadURL(std::string url) { PatchwayX::s_downloadURL = std::move(url); }
  static void setLocalManifest(std::shared_ptr<BundleManifest> manifest) { PatchwayX::s_localManifest = std::move(manifest); }
  // The local manifest the flow (or a test) left in place.
  static const std::shared_ptr<BundleManifest>& localManifest() { return PatchwayX::s_localManifest; }
  static void setBundleMgr(std::shared_ptr<BundleManager> manager) { PatchwayX::s_bundleMgr = std::move(manager); }
  static void setSetting(PatchwaySetting* setting) { PatchwayX::s_setting = platform::Ref<PatchwaySetting>(setting); }
  // Bundle requests the update flow keeps in flight (the build setting unless a test sets it).
  static void setRequestsInFlight(std::size_t count) { PatchwayX::s_requestsInFlight = count; }
  static std::size_t requestsInFlight() { return PatchwayX::s_requestsInFlight; }
  // How many background writes of downloaded bundles are still pending.
  static std::size_t pendingWrites() {
    std::lock_guard lock(PatchwayX::m_prepareTasksLocker);
    return PatchwayX::m_prepareTasks.size();
  }
};
}  // namespace Patchway::Runtime
