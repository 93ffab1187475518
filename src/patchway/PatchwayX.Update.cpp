// PatchwayX, the update flow: one run brings the bundle folder up to date with the server's
// manifest, reporting to an IPatchwayVisual, and builds the bundle manager at the end.
//
//   StartPatchway      the run, a routine started through BeginCoroutine; its steps are UpdateRun's
//   GetLocalManifest   the persisted manifest, else the in-package one, else null
//
// Downloads run in a window of requests in flight (RequestWindow): the network thread starts the
// next one as each ends and streams every body into a temporary beside its file (BundleStore).
// Each frame the run takes the finished bundles at the head of the list, in list order: it
// renames them into place and records them; ManifestWriteBehind then flushes them and replaces
// the persisted manifest atomically, behind the run. A run killed at any moment leaves only
// complete bundle files, a complete manifest that lists no more than what is safely on disk, and
// temporaries that the next run removes, so the next run finishes the update.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "patchway/Bundle.h"
#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/BundleStore.h"
#include "patchway/IPatchwayVisual.h"
#include "patchway/ManifestWriteBehind.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/net/RequestWindow.h"
#include "platform/net/WebRequest.h"
#include "platform/routine/Wait.h"
#include "vexil/BuildSettings.h"

namespace Patchway::Runtime {

namespace {

namespace fs = std::filesystem;
using platform::WebRequest;
using platform::WebResult;

constexpr std::string_view kManifestFileName = "PatchManifest.json";
constexpr std::string_view kManifestFailed = "拉取清单失败({0})";
constexpr std::string_view kDownloadFailed = "下载资源失败({0})";
constexpr const char* kRetry = "重试";
constexpr const char* kErrorTitle = "错误";
constexpr const char* kNoVersion = "N/A";

// What the flow adds below the designed first line when the failure is not a failed request.
constexpr std::string_view kSettingsUnusable = "更新配置无法使用: ";
constexpr std::string_view kManifestEmpty = "清单为空";
constexpr std::string_view kManifestMalformed = "清单格式错误: ";
constexpr std::string_view kBadBundleName = "资源名无效: ";
constexpr std::string_view kManagerUnusable = "资源清单无法使用: ";
constexpr std::string_view kWriteFailed = "写入失败: ";

constexpr int kDataFailure = static_cast<int>(WebResult::DataFailure);

// The designed message with the result code in place of "{0}".
std::string WithCode(std::string_view pattern, int code) {
  std::string text(pattern);
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(code));
  return text;
}

// The designed message with its code, then a line saying what failed.
std::string WithDetail(std::string_view pattern, int code, std::string_view what, std::string_view detail) {
  std::string text = WithCode(pattern, code);
  text += '\n';
  text += what;
  text += detail;
  return text;
}

std::string WriteProblem(std::string_view what) { return WithDetail(kDownloadFailed, kDataFailure, kWriteFailed, what); }

// The visual, and whether it still exists when it is an engine object.
class VisualHandle {
 public:
  explicit VisualHandle(IPatchwayVisual* visual)
      : m_visual(visual), m_object(dynamic_cast<platform::Object*>(visual)), m_isObject(m_object.get() != nullptr) {}
  bool Alive() const { return m_visual != nullptr && (!m_isObject || m_object); }

 private:
  IPatchwayVisual* m_visual;
  platform::Ref<platform::Object> m_object;
  bool m_isObject;
};

}  // namespace

// One run of the flow. Each step either goes on or leaves `problem` (the dialog's message);
// StartPatchway shows the dialog in one place. A run whose visual is gone ends quietly.
struct UpdateRun {
  explicit UpdateRun(IPatchwayVisual* shownOn) : visual(shownOn), handle(shownOn) {}

  IPatchwayVisual* visual;
  VisualHandle handle;
  std::optional<std::string> problem;
  std::shared_ptr<BundleManifest> remote;
  std::shared_ptr<BundleManifest> local;
  fs::path folder;
  std::vector<std::shared_ptr<Bundle>> listed;
  std::uint64_t totalSize = 0;

  bool Over() const { return problem.has_value() || !handle.Alive(); }

  // 1. The start.
  void ReportStart() {
    visual->HideDownloadProgress();
    visual->StateChange(EnumPatchwayState::Idle);
    visual->SetVersion(kNoVersion, kNoVersion);
  }

  // 2. Settings and the download address of this run.
  void LoadSettings() {
    try {
      PatchwayX::loadSetting();
    } catch (const std::exception& error) {
      problem = WithDetail(kManifestFailed, kDataFailure, kSettingsUnusable, error.what());
    }
  }

  // 3 and 4. The remote manifest, then the local one; then the versions (5).
  platform::Routine FetchManifests() {
    auto request = WebRequest::get(PatchwayX::s_downloadURL + "/" + std::string(kManifestFileName));
    visual->StateChange(EnumPatchwayState::FetchRemoteVersion);
    request->send();
    co_yield request;
    if (!handle.Alive()) co_return;
    if (request->result() != WebResult::Success) {
      problem = WithCode(kManifestFailed, static_cast<int>(request->result()));
      co_return;
    }
    visual->StateChange(EnumPatchwayState::CheckDownloadManifest);
    problem = ReadRemote(*request);
    request.reset();  // the text is read: let the body go before the local manifests are read
    if (problem) co_return;
    local = PatchwayX::GetLocalManifest();
    PatchwayX::s_localManifest = local;
    visual->SetVersion(local ? local->Version.value_or("") : std::string(kNoVersion), remote->Version.value_or(""));
  }

  std::optional<std::string> ReadRemote(const WebRequest& request) {
    try {
      remote = BundleManifest::FromJson(request.textView());
    } catch (const std::exception& error) {
      return WithDetail(kManifestFailed, kDataFailure, kManifestMalformed, error.what());
    }
    if (!remote) return WithDetail(kManifestFailed, kDataFailure, "", kManifestEmpty);
    return std::nullopt;
  }

  // 6. What to download: required bundles not recorded, and recorded ones of another hash.
  void ListDownloads() {
    folder = PatchwayX::LocalBundlePath();
    BundleStore::SweepLeftovers(folder);
    if (!local) {
      local = std::make_shared<BundleManifest>();
      PatchwayX::s_localManifest = local;
    }
    if (!remote->Bundles) return;
    for (const auto& bundle : *remote->Bundles) {
      if (!bundle) continue;
      // An optional bundle only when an older copy of it is recorded.
      const std::shared_ptr<Bundle> recorded = bundle->BundleName ? local->GetBundleByName(*bundle->BundleName) : nullptr;
      const bool wanted = recorded ? recorded->Hash != bundle->Hash : !bundle->OptionBundle;
      if (!wanted) continue;
      listed.push_back(bundle);
      totalSize += bundle->Size > 0 ? static_cast<std::uint64_t>(bundle->Size) : 0;
    }
  }

  std::shared_ptr<BundleManager> BuildManager() {
    try {
      auto manager = std::make_shared<BundleManager>(local, remote);
      manager->Version(remote->Version.value_or(""));
      return manager;
    } catch (const std::exception& error) {
      problem = WithDetail(kManifestFailed, kDataFailure, kManagerUnusable, error.what());
      return nullptr;
    }
  }

  // 7. Nothing to fetch: the manager, the version recorded, Complete. The manifest file is
  // left alone when it already holds these very bytes.
  void CompleteWithoutDownloads() {
    auto manager = BuildManager();
    if (!manager) return;
    try {
      std::lock_guard lock(PatchwayX::ManifestLock());
      local->Version = remote->Version;
      if (!platform::Files::createFolders(folder)) throw platform::FileError("cannot create the folder " + folder.string());
      local->WriteToFileIfChanged(folder / kManifestFileName);
    } catch (const std::exception& error) {
      problem = WriteProblem(error.what());
      return;
    }
    Complete(std::move(manager));
  }

  void Complete(std::shared_ptr<BundleManager> manager) {
    PatchwayX::s_bundleMgr = std::move(manager);
    visual->StateChange(EnumPatchwayState::Complete);
  }

  // 8 and 9. Ask; a declined download quits the app. Answers whether to go on.
  platform::Routine Confirm(bool& accepted) {
    auto answer = std::make_shared<std::optional<bool>>();
    visual->DownloadConfirm(totalSize, [answer](bool yes) {
      if (!*answer) *answer = yes;
    });
    // Waits are named locals: g++ 12 mishandles temporaries with lambdas inside co_yield.
    const platform::WaitUntil answered{[answer] { return answer->has_value(); }};
    co_yield answered;
    if (!handle.Alive()) co_return;
    accepted = **answer;
    if (!accepted) platform::Application::quit();
  }

  // 10. The listed bundles, a window of them in flight, stored and recorded in list order.
  platform::Routine Download() {
    visual->StateChange(EnumPatchwayState::Downloading);
    ManifestWriteBehind writer(local, folder);
    platform::Files::createFolders(folder);  // where the temporaries go; a failure shows at the first write
    // A bundle whose name cannot lie in the bundle folder fails at its turn; those before it download.
    std::size_t count = listed.size();
    std::optional<std::string> badName;
    for (std::size_t i = 0; i < listed.size() && !badName; ++i) {
      if ((badName = BundleStore::CheckName(listed[i]->BundleName))) count = i;
    }
    const std::uint64_t firstNumber = BundleStore::ReserveNumbers(count);
    const auto target = [this](std::size_t i) { return folder / *listed[i]->BundleName; };
    platform::RequestWindow window(count, WindowOptions(), [this, firstNumber, target](std::size_t i) {
      const Bundle& bundle = *listed[i];
      auto request = WebRequest::get(PatchwayX::BundleDownloadUrl(bundle),
                                     std::make_unique<BundleStore::StreamedWrite>(target(i), firstNumber + i));
      request->setBodyLimit(BundleStore::BodyLimit(bundle));
      return request;
    });
    window.start();
    // The first check comes at once after sending: it reports before anything is taken.
    std::uint64_t storedBytes = 0, reported = window.bytesInFlight();
    visual->ShowDownloadProgress(reported, totalSize);
    std::size_t failedAt = count;
    for (;;) {
      // Every finished bundle at the head of the list: rename, record.
      while (!problem) {
        const std::size_t index = window.nextIndex();
        const WebRequest::Ptr request = window.takeNext();
        if (!request) break;
        problem = Store(*request, listed[index], writer);
        if (problem) failedAt = index;
        storedBytes += request->downloadedBytes();
      }
      if (!problem) {
        if (auto failure = writer.Failure()) problem = WriteProblem(*failure);
      }
      if (problem || window.allTaken()) break;
      reported = std::max(reported, storedBytes + window.bytesInFlight());
      visual->ShowDownloadProgress(reported, totalSize);
      co_yield nullptr;
      if (!handle.Alive()) co_return;
    }
    if (!problem && badName) problem = WithDetail(kDownloadFailed, kDataFailure, kBadBundleName, *badName);

    // What was stored is on disk and in the manifest before the run goes on; after a failure
    // the requests behind it are stopped and their temporaries gone before the dialog shows.
    window.stop();
    const platform::WaitUntil settled{[&window, &writer] { return window.stoppedRequestsEnded() && writer.Idle(); }};
    co_yield settled;
    for (std::size_t i = failedAt; i < window.startedCount(); ++i)
      platform::Files::remove(BundleStore::TemporaryOf(target(i), firstNumber + i));
    if (!problem) {
      if (auto failure = writer.Failure()) problem = WriteProblem(*failure);
    }
    if (problem) co_return;

    // 11. Done: the version, the manager, the report.
    writer.SetVersion(remote->Version);
    const platform::WaitUntil written{[&writer] { return writer.Idle(); }};
    co_yield written;
    if (!handle.Alive()) co_return;
    if (auto failure = writer.Failure()) {
      problem = WriteProblem(*failure);
      co_return;
    }
    auto manager = BuildManager();
    if (!manager) co_return;
    visual->HideDownloadProgress();
    Complete(std::move(manager));
  }

  // Renames one finished bundle into place and records it; the dialog's message on failure.
  static std::optional<std::string> Store(const WebRequest& request, const std::shared_ptr<Bundle>& bundle,
                                          ManifestWriteBehind& writer) {
    auto* write = dynamic_cast<BundleStore::StreamedWrite*>(&request.sink());
    if (request.result() != WebResult::Success) {
      const std::string failure = write ? write->failure() : std::string();
      // A body that could not be stored is a write failure; every other failure shows its code.
      if (!failure.empty()) return WriteProblem(failure);
      return WithCode(kDownloadFailed, static_cast<int>(request.result()));
    }
    const fs::path file = BundleStore::PathOf(*bundle->BundleName);
    if (auto failure = write->Commit()) return WriteProblem(*failure);
    writer.Record(bundle, file);
    return std::nullopt;
  }

  static platform::RequestWindow::Options WindowOptions() {
    const std::size_t inFlight = std::max<std::size_t>(1, PatchwayX::s_requestsInFlight);
    // One at a time keeps no read-ahead: the next request goes out once the one before is stored.
    return {.inFlight = inFlight,
            .readAhead = inFlight == 1 ? 0 : std::size_t{vexil::build::kFlowReadAhead},
            .stopAfterFailure = true};
  }

  // The steps in order; each ends the run when it leaves a problem.
  platform::Routine Steps() {
    ReportStart();
    LoadSettings();
    if (Over()) co_return;
    co_yield FetchManifests();
    if (Over()) co_return;
    ListDownloads();
    if (listed.empty()) {
      CompleteWithoutDownloads();
      co_return;
    }
    bool accepted = false;
    co_yield Confirm(accepted);
    if (Over() || !accepted) co_return;
    co_yield Download();
  }
};

std::size_t PatchwayX::s_requestsInFlight = vexil::build::kFlowInFlight;

std::shared_ptr<BundleManifest> PatchwayX::GetLocalManifest() {
  std::shared_ptr<BundleManifest> installed;
  {
    auto request = WebRequest::get(platform::AppFolders::packageAssetsFolder().string() +
                                   "/Bundles/InstallPatchManifest.json");
    request->send();
    // The frame thread waits here on purpose: the read runs on the network thread.
    while (!request->waitFor(std::chrono::milliseconds(100))) {
    }
    if (request->result() == WebResult::Success) {
      try {
        installed = BundleManifest::FromJson(request->textView());
      } catch (const std::exception&) {
        installed = nullptr;
      }
    }
  }
  try {
    return BundleManifest::FromJson(platform::Files::readAllText(LocalBundlePath() + "/" + std::string(kManifestFileName)));
  } catch (const std::exception&) {
    return installed;
  }
}

platform::Routine PatchwayX::StartPatchway(IPatchwayVisual* visual) {
  const auto run = std::make_shared<UpdateRun>(visual);
  if (!run->handle.Alive()) co_return;
  co_yield run->Steps();
  if (!run->problem || !run->handle.Alive()) co_return;
  const auto restart = [visual] { PatchwayX::BeginCoroutine(PatchwayX::StartPatchway(visual)); };
  visual->OnError(*run->problem, std::string(kRetry), restart, kErrorTitle);
}

}  // namespace Patchway::Runtime
