// PatchwayX, the update flow: one run brings the bundle folder up to date with the server's
// manifest, reporting to an IPatchwayVisual, and builds the bundle manager at the end.
//
//   StartPatchway      the run, a routine started through BeginCoroutine
//   GetLocalManifest   the persisted manifest, else the in-package one, else null
//
// Bundles are streamed into a temporary beside their final name and renamed into place once
// complete; ManifestWriteBehind then flushes them and replaces the persisted manifest
// atomically, behind the run. A run killed at any moment leaves only complete bundle files, a
// complete manifest that lists no more than what is safely on disk, and temporaries that the
// next run removes, so the next run finishes the update.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "patchway/Bundle.h"
#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/IPatchwayVisual.h"
#include "patchway/ManifestWriteBehind.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/net/BodySink.h"
#include "platform/net/WebRequest.h"
#include "platform/routine/Wait.h"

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

// The designed message with the result code in place of "{0}".
std::string WithCode(std::string_view pattern, int code) {
  std::string text(pattern);
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(code));
  return text;
}

std::string WithDetail(std::string first, std::string_view what, std::string_view detail) {
  first += '\n';
  first += what;
  first += detail;
  return first;
}

// Why a bundle name from the manifest cannot name a file directly in the bundle folder; empty
// when it can. The persisted manifest's own name and the temporaries' names are taken too.
std::string BundleNameProblem(const std::optional<std::string>& name);

// Temporaries in the bundle folder: "." + target + ".tmp-" + writer pid + "-" + [f] + number
// (Files::replaceAtomically and this flow's downloads).
std::optional<pid_t> TemporaryOwner(std::string_view fileName) {
  if (fileName.size() < 2 || fileName.front() != '.') return std::nullopt;
  const auto mark = fileName.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::string_view rest = fileName.substr(mark + 5);
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  const std::string_view pid = rest.substr(0, dash);
  std::string_view number = rest.substr(dash + 1);
  if (!number.empty() && number.front() == 'f') number.remove_prefix(1);
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(pid) || !digits(number)) return std::nullopt;
  return static_cast<pid_t>(std::stoll(std::string(pid)));
}

std::string BundleNameProblem(const std::optional<std::string>& name) {
  const auto quoted = [&] {
    std::string out(1, '"');  // appended, not "\"" + name: g++ 12 -O3 warns falsely on that
    out += name.value_or("");
    out += '"';
    return out;
  };
  if (!name || name->empty()) return "\"\" (empty)";
  const std::string& text = *name;
  if (text.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return quoted();
  if (text.find("..") != std::string::npos || text == ".") return quoted();
  if (text.size() >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
    return quoted();  // a drive prefix
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "patchmanifest.json" || TemporaryOwner(text)) return quoted();
  return {};
}

// The first entry of the manifest whose name cannot be used, as the message's detail.
std::string ManifestNameProblem(const BundleManifest& manifest) {
  if (!manifest.Bundles) return {};
  for (const auto& bundle : *manifest.Bundles) {
    if (!bundle) continue;
    std::string problem = BundleNameProblem(bundle->BundleName);
    if (!problem.empty()) return problem;
  }
  return {};
}

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporaries that writers which are gone (a killed run) left in the folder.
void RemoveLeftoverTemporaries(const fs::path& folder) {
  const pid_t self = ::getpid();
  for (const fs::path& file : platform::Files::listFiles(folder)) {
    const auto owner = TemporaryOwner(file.filename().string());
    if (!owner || *owner == self || !ProcessGone(*owner)) continue;
    platform::Files::remove(file);
  }
}

std::atomic<unsigned> g_downloadCounter{0};

fs::path DownloadTemporary(const fs::path& folder, const std::string& bundleName) {
  return folder / ("." + bundleName + ".tmp-" + std::to_string(::getpid()) + "-f" +
                   std::to_string(g_downloadCounter.fetch_add(1)));
}

// Streams a bundle into its temporary. It does not flush: ManifestWriteBehind makes the stored
// files durable, a whole batch at once, before the manifest lists them. A failed request
// removes the file.
class BundleFileSink final : public platform::BodySink {
 public:
  explicit BundleFileSink(fs::path path) : m_path(std::move(path)) {}
  ~BundleFileSink() override {
    if (m_fd >= 0) ::close(m_fd);
  }
  BundleFileSink(const BundleFileSink&) = delete;
  BundleFileSink& operator=(const BundleFileSink&) = delete;

  bool write(const char* bytes, std::size_t size) override {
    if (!open()) return false;
    while (size > 0) {
      const ssize_t n = ::write(m_fd, bytes, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return fail("Cannot write");
      bytes += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  bool close(bool success) override {
    bool kept = success && open();
    if (m_fd >= 0 && ::close(m_fd) != 0 && kept) kept = fail("Cannot write");
    m_fd = -1;
    if (!kept) platform::Files::remove(m_path);
    return kept || !success;
  }
  std::string failure() const override { return m_failure; }

 private:
  bool open() {
    if (m_fd >= 0) return true;
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return m_fd >= 0 || fail("Cannot create");
  }
  bool fail(const std::string& what) {
    m_failure = what + " " + m_path.string() + ": " + std::strerror(errno);
    return false;
  }

  fs::path m_path;
  int m_fd = -1;
  std::string m_failure;
};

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

std::shared_ptr<BundleManifest> PatchwayX::GetLocalManifest() {
  std::shared_ptr<BundleManifest> installed;
  {
    auto request = WebRequest::get(platform::AppFolders::packageAssetsFolder().string() +
                                   "/Bundles/InstallPatchManifest.json");
    request->send();
    // The frame thread waits here on purpose: the read runs on the network thread.
    while (!request->isDone()) std::this_thread::yield();
    if (request->result() == WebResult::Success) {
      try {
        installed = BundleManifest::FromJson(request->text());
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
  const VisualHandle handle(visual);
  if (!handle.Alive()) co_return;
  const auto restart = [visual] { PatchwayX::BeginCoroutine(PatchwayX::StartPatchway(visual)); };
  const auto fail = [&](const std::string& message) { visual->OnError(message, std::string(kRetry), restart, kErrorTitle); };

  // 1. The start.
  visual->HideDownloadProgress();
  visual->StateChange(EnumPatchwayState::Idle);
  visual->SetVersion(kNoVersion, kNoVersion);

  // 2. Settings and the download address of this run.
  std::string settingsProblem;
  try {
    loadSetting();
  } catch (const std::exception& error) {
    settingsProblem = error.what();
  }
  if (!settingsProblem.empty()) {
    fail(WithDetail(WithCode(kManifestFailed, static_cast<int>(WebResult::DataFailure)), kSettingsUnusable, settingsProblem));
    co_return;
  }

  // 3. The remote manifest.
  auto manifestRequest = WebRequest::get(s_downloadURL + "/" + std::string(kManifestFileName));
  visual->StateChange(EnumPatchwayState::FetchRemoteVersion);
  manifestRequest->send();
  co_yield manifestRequest;
  if (!handle.Alive()) co_return;
  if (manifestRequest->result() != WebResult::Success) {
    fail(WithCode(kManifestFailed, static_cast<int>(manifestRequest->result())));
    co_return;
  }

  // 4. Read it, then the local manifest.
  visual->StateChange(EnumPatchwayState::CheckDownloadManifest);
  std::shared_ptr<BundleManifest> remote;
  std::string manifestProblem;
  try {
    remote = BundleManifest::FromJson(manifestRequest->text());
    if (!remote) manifestProblem = std::string(kManifestEmpty);
  } catch (const std::exception& error) {
    manifestProblem = std::string(kManifestMalformed) + error.what();
  }
  manifestRequest.reset();
  if (remote) {
    const std::string nameProblem = ManifestNameProblem(*remote);
    if (!nameProblem.empty()) manifestProblem = std::string(kBadBundleName) + nameProblem;
  }
  if (!manifestProblem.empty()) {
    fail(WithDetail(WithCode(kManifestFailed, static_cast<int>(WebResult::DataFailure)), "", manifestProblem));
    co_return;
  }
  std::shared_ptr<BundleManifest> local = GetLocalManifest();
  s_localManifest = local;

  // 5. Versions.
  visual->SetVersion(local ? local->Version.value_or("") : std::string(kNoVersion), remote->Version.value_or(""));

  // 6. What to download.
  const fs::path folder = LocalBundlePath();
  RemoveLeftoverTemporaries(folder);
  std::vector<std::shared_ptr<Bundle>> listed;
  std::uint64_t totalSize = 0;
  if (!local) {
    local = std::make_shared<BundleManifest>();
    s_localManifest = local;
  }
  if (remote->Bundles) {
    for (const auto& bundle : *remote->Bundles) {
      if (!bundle) continue;
      // An optional bundle only when an older copy of it is recorded.
      const std::shared_ptr<Bundle> recorded = local->GetBundleByName(*bundle->BundleName);
      const bool wanted = recorded ? recorded->Hash != bundle->Hash : !bundle->OptionBundle;
      if (!wanted) continue;
      listed.push_back(bundle);
      totalSize += static_cast<std::uint64_t>(bundle->Size);
    }
  }
  const auto buildManager = [&](std::shared_ptr<BundleManager>& manager) -> std::string {
    try {
      manager = std::make_shared<BundleManager>(local, remote);
      manager->Version(remote->Version.value_or(""));
    } catch (const std::exception& error) {
      return WithDetail(WithCode(kManifestFailed, static_cast<int>(WebResult::DataFailure)), kManagerUnusable, error.what());
    }
    return {};
  };

  // 7. Nothing to fetch.
  if (listed.empty()) {
    std::shared_ptr<BundleManager> manager;
    std::string problem = buildManager(manager);
    if (problem.empty()) {
      try {
        std::lock_guard lock(ManifestLock());
        local->Version = remote->Version;
        if (!platform::Files::createFolders(folder)) throw platform::FileError("cannot create the folder " + folder.string());
        local->WriteToFile(folder / kManifestFileName);
      } catch (const std::exception& error) {
        problem = WithDetail(WithCode(kDownloadFailed, static_cast<int>(WebResult::DataFailure)), kWriteFailed, error.what());
      }
    }
    if (!problem.empty()) {
      fail(problem);
      co_return;
    }
    s_bundleMgr = std::move(manager);
    visual->StateChange(EnumPatchwayState::Complete);
    co_return;
  }

  // 8. Ask.
  auto answer = std::make_shared<std::optional<bool>>();
  visual->DownloadConfirm(totalSize, [answer](bool yes) {
    if (!*answer) *answer = yes;
  });
  // Waits are named locals: g++ 12 mishandles temporaries with lambdas inside co_yield.
  const platform::WaitUntil answered{[answer] { return answer->has_value(); }};
  co_yield answered;
  if (!handle.Alive()) co_return;

  // 9. Declined.
  if (!**answer) {
    platform::Application::quit();
    co_return;
  }

  // 10. One bundle after the other.
  visual->StateChange(EnumPatchwayState::Downloading);
  std::uint64_t downloadedBytes = 0;
  ManifestWriteBehind writer(local, folder);
  const platform::WaitUntil written{[&writer] { return writer.Idle(); }};
  const auto writeProblem = [&](const std::string& what) {
    return WithDetail(WithCode(kDownloadFailed, static_cast<int>(WebResult::DataFailure)), kWriteFailed, what);
  };
  platform::Files::createFolders(folder);  // where the temporaries go; a failure shows at the first write
  for (const auto& bundle : listed) {
    const std::string& name = *bundle->BundleName;
    const fs::path temporary = DownloadTemporary(folder, name);
    auto sink = std::make_unique<BundleFileSink>(temporary);
    const BundleFileSink* sinkView = sink.get();
    auto request = WebRequest::get(BundleDownloadUrl(*bundle), std::move(sink));
    request->send();
    while (!request->isDone()) {
      visual->ShowDownloadProgress(downloadedBytes + request->downloadedBytes(), totalSize);
      co_yield nullptr;
      if (!handle.Alive()) co_return;
    }

    std::string problem;
    if (request->result() != WebResult::Success) {
      problem = WithCode(kDownloadFailed, static_cast<int>(request->result()));
      if (!sinkView->failure().empty()) problem = writeProblem(sinkView->failure());
    } else {
      downloadedBytes += request->downloadedBytes();
      std::error_code error;
      fs::rename(temporary, folder / name, error);
      if (error) {
        platform::Files::remove(temporary);
        problem = writeProblem("cannot store " + name + ": " + error.message());
      } else {
        writer.Record(bundle, folder / name);
      }
    }
    request.reset();
    if (problem.empty()) {
      if (auto failure = writer.Failure()) problem = writeProblem(*failure);
    }
    if (!problem.empty()) {
      // What was stored is on disk and in the manifest before the dialog offers a retry.
      co_yield written;
      if (handle.Alive()) fail(problem);
      co_return;
    }
  }

  // 11. Done: the version, the manager, the report.
  writer.SetVersion(remote->Version);
  co_yield written;
  if (!handle.Alive()) co_return;
  std::string problem;
  if (auto failure = writer.Failure()) problem = writeProblem(*failure);
  std::shared_ptr<BundleManager> manager;
  if (problem.empty()) problem = buildManager(manager);
  if (!problem.empty()) {
    fail(problem);
    co_return;
  }
  s_bundleMgr = std::move(manager);
  visual->HideDownloadProgress();
  visual->StateChange(EnumPatchwayState::Complete);
}

}  // namespace Patchway::Runtime
