// The end-to-end fixture of the update flow: a fresh engine with the native screens, real
// temporary persistent and package folders, a devserver serving a release, the settings
// pointed at it through OnSettingLoaded (as the version check does), and a recording visual
// that forwards every call to the sample package's update screen, so the dialogs are answered
// by pressing the screen's buttons.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FlowFixture.h"
#include "launcher/base/NativeConfirmUI.h"
#include "launcher/base/NativeScreensRegister.h"
#include "launcher/base/NativeUpdateUI.h"
#include "patchway/BundleManager.h"
#include "patchway/IPatchwayVisual.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "patchway/RegisterTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Time.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform_net/DevServerFixture.h"
#include "support/LauncherScreensTest.h"
#include "vexil/BuildSettings.h"

namespace flowtest {

using Patchway::Runtime::EnumPatchwayState;
using Patchway::Runtime::IPatchwayVisual;
using Patchway::Runtime::PatchwayX;

// Records the flow's calls in order (runs of progress calls as one entry, their values apart)
// and passes each on to the update screen.
class RecordingVisual final : public IPatchwayVisual {
 public:
  explicit RecordingVisual(IPatchwayVisual* screen) : m_screen(screen) {}

  void StateChange(EnumPatchwayState state) override {
    add("StateChange(" + std::to_string(static_cast<int>(state)) + ")");
    m_screen->StateChange(state);
  }
  void ShowDownloadProgress(std::uint64_t done, std::uint64_t total) override {
    if (calls.empty() || calls.back() != "ShowDownloadProgress") add("ShowDownloadProgress");
    progress.emplace_back(done, total);
    m_screen->ShowDownloadProgress(done, total);
  }
  // The calls without the progress entries: whether a bundle reports progress before its
  // request ends depends on the machine's speed (a fast request may end before the first check).
  std::vector<std::string> callsBesidesProgress() const {
    std::vector<std::string> kept;
    for (const auto& call : calls) {
      if (call != "ShowDownloadProgress") kept.push_back(call);
    }
    return kept;
  }
  // True when every progress entry stands between "StateChange(3)" and the next "HideDownloadProgress".
  bool progressOnlyWhileDownloading() const {
    bool downloading = false;
    for (const auto& call : calls) {
      if (call == "StateChange(3)") downloading = true;
      if (call == "HideDownloadProgress") downloading = false;
      if (call == "ShowDownloadProgress" && !downloading) return false;
    }
    return true;
  }
  void HideDownloadProgress() override {
    add("HideDownloadProgress");
    m_screen->HideDownloadProgress();
  }
  void DownloadConfirm(std::uint64_t total, std::function<void(bool)> confirm) override {
    add("DownloadConfirm(" + std::to_string(total) + ")");
    m_screen->DownloadConfirm(total, std::move(confirm));
  }
  void OnError(const std::string& msg, const std::optional<std::string>& btnTxt, std::function<void()> callback,
               const std::string& title) override {
    add("OnError(" + msg + "|" + btnTxt.value_or("<none>") + "|" + title + ")");
    errors.push_back(msg);
    m_screen->OnError(msg, btnTxt, std::move(callback), title);
  }
  void SetVersion(const std::string& local, const std::string& remote) override {
    add("SetVersion(" + local + "," + remote + ")");
    m_screen->SetVersion(local, remote);
  }

  bool saw(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  bool sawPrefix(const std::string& prefix) const {
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // The frame in which the first call equal to `call` came.
  std::uint64_t frameOf(const std::string& call) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return frames[i];
    return UINT64_MAX;
  }
  void clear() {
    calls.clear();
    frames.clear();
    progress.clear();
    errors.clear();
  }

  std::vector<std::string> calls;
  std::vector<std::uint64_t> frames;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
  std::vector<std::string> errors;

 private:
  void add(std::string call) {
    calls.push_back(std::move(call));
    frames.push_back(platform::Time::frameCount());
  }
  IPatchwayVisual* m_screen;
};

class FlowTestBase : public testsupport::LauncherScreensTest {
 protected:
  FlowTestBase() {
    m_handler = PatchwayX::OnSettingLoaded().add([this] {
      PatchwayX::Setting()->RootPath = serverRootUrl();
      PatchwayX::Setting()->SubPath = kSub;
    });
  }
  ~FlowTestBase() override {
    PatchwayX::OnSettingLoaded().remove(m_handler);
    platform::Engine::reset();  // before the server and the visual go
  }

  // Where the flow downloads from; the devserver unless a test serves otherwise.
  virtual std::string serverRootUrl() { return server().baseUrl(); }

  devtest::DevServer& server() {
    if (!m_server) m_server = std::make_unique<devtest::DevServer>(devtest::DevServerOptions{.root = serverRoot.path()});
    return *m_server;
  }

  fs::path bundleFolder() const { return persistent() / "Bundles/Android"; }
  fs::path persistedManifest() const { return bundleFolder() / "PatchManifest.json"; }
  fs::path installManifest() const { return package() / "Bundles/InstallPatchManifest.json"; }

  // Steps frames until `done` holds; false after `seconds` of real time.
  bool runUntil(const std::function<bool()>& done, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
  }

  NativeUpdateUI& screen() { return updateScreen(); }
  RecordingVisual& visual() {
    if (!m_visual) m_visual = std::make_unique<RecordingVisual>(&screen());
    return *m_visual;
  }
  std::string dialogText() { return dialog()._context->text(); }
  static std::string label(platform::Button& button) { return testsupport::labelOf(button); }

  platform::RoutineHandle start() { return PatchwayX::BeginCoroutine(PatchwayX::StartPatchway(&visual())); }
  bool finished() { return visual().saw("StateChange(4)") || !visual().errors.empty(); }
  // Runs until the confirmation is up, then presses its first ("开始下载") or second button.
  void answer(bool yes) {
    ASSERT_TRUE(runUntil([&] { return visual().sawPrefix("DownloadConfirm(") && dialogShown(); }));
    ASSERT_EQ(label(*dialog()._btnConfirm), "开始下载");
    (yes ? dialog()._btnConfirm : dialog()._btnCancel)->click();
  }
  // Runs the flow from its start to Complete or an error, accepting the download.
  void runAccepting() {
    start();
    ASSERT_TRUE(runUntil([&] { return finished() || visual().sawPrefix("DownloadConfirm("); }));
    if (!finished()) answer(true);
    ASSERT_TRUE(runUntil([&] { return finished(); }));
  }

  std::size_t bundleRequests() {
    std::size_t count = 0;
    for (const auto& record : server().requests())
      if (record.path.rfind(kDownloadPath, 0) == 0 && record.path != std::string(kDownloadPath) + "/PatchManifest.json")
        ++count;
    return count;
  }

  std::shared_ptr<Patchway::Runtime::BundleManifest> readPersisted() {
    return Patchway::Runtime::BundleManifest::FromJson(readFile(persistedManifest()));
  }
  static std::vector<std::string> namesOf(const Patchway::Runtime::BundleManifest& manifest) {
    std::vector<std::string> names;
    if (manifest.Bundles)
      for (const auto& b : *manifest.Bundles) names.push_back(b->BundleName.value_or("<none>"));
    return names;
  }

  devtest::TempFolder serverRoot;

 private:
  std::unique_ptr<devtest::DevServer> m_server;
  std::unique_ptr<RecordingVisual> m_visual;
  Patchway::Runtime::SettingLoadedEvent::HandlerId m_handler = 0;
};

}  // namespace flowtest
