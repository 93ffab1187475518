// Test support for the bundle manager and its downloads: a release built with the publisher
// into a temporary folder, served by the devserver on 127.0.0.1, the app folders pointed at
// that folder, the package's shared state set as the update flow would leave it, and a frame
// loop on a manual clock stepped with a bound on frames and on real time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "patchway/BundleManager.h"
#include "patchway/BundleManifest.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/io/AppFolders.h"
#include "platform/log/Log.h"
#include "platform_net/DevServerFixture.h"
#include "publish/Publisher.h"
#include "support/PatchwayXTestAccess.h"

namespace mgrtest {

namespace fs = std::filesystem;
using namespace Patchway::Runtime;

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One release: content, the server's files and the app package, under one temporary folder.
class Release {
 public:
  static constexpr const char* kSub = "line";

  Release() = default;

  // Writes a content file (the kind follows the extension, as the publisher reads it).
  void content(const std::string& relative, std::string_view text) const { writeFile(m_root.path() / "content" / relative, text); }
  // Builds the release from the description (release.json form).
  void publish(std::string_view description) {
    writeFile(m_root.path() / "content/release.json", description);
    m_result = Vexil::Publish::publish({m_root.path() / "content", server(), package(), kSub, "Android"});
  }

  fs::path server() const { return m_root.path() / "server"; }
  fs::path package() const { return m_root.path() / "package"; }
  fs::path persistent() const { return m_root.path() / "persistent"; }
  const Vexil::Publish::PublishResult& result() const { return m_result; }
  const Vexil::Publish::PublishedBundle& bundle(const std::string& name) const {
    for (const auto& b : m_result.bundles)
      if (b.bundleName == name) return b;
    throw std::runtime_error("no bundle " + name);
  }
  // The path under the server root of a bundle's hashed file.
  std::string serverPath(const std::string& name) const {
    return std::string("/") + kSub + "/Bundles/Android/" + Vexil::Publish::bundleDownloadName(name, bundle(name).hash);
  }

 private:
  devtest::TempFolder m_root;
  Vexil::Publish::PublishResult m_result;
};

// The engine, the app folders and the package's state around one test.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::AssetBundle::unloadAll(true);
    platform::AppFolders::setPersistentDataFolder(release.persistent());
    platform::AppFolders::setPackageAssetsFolder(release.package());
    loop = std::make_unique<platform::FrameLoop>(clock);
    setting = std::make_unique<PatchwaySetting>();
    PatchwayXTestAccess::setSetting(setting.get());
  }

  void TearDown() override {
    PatchwayXTestAccess::setBundleMgr(nullptr);
    PatchwayXTestAccess::setLocalManifest(nullptr);
    PatchwayXTestAccess::setSetting(nullptr);
    platform::AssetBundle::unloadAll(true);
    platform::Engine::reset();
    loop.reset();
  }

  // Publishes, starts the server, and sets the download address and the local manifest (the
  // in-package one when `local` is null, as on a first start).
  void serve(std::string_view description, std::shared_ptr<BundleManifest> local = nullptr) {
    release.publish(description);
    server = std::make_unique<devtest::DevServer>(devtest::DevServerOptions{.root = release.server()});
    PatchwayXTestAccess::setDownloadURL(server->url(std::string("/") + Release::kSub + "/Bundles/Android"));
    if (!local) local = BundleManifest::FromJson(readFile(release.package() / "Bundles/InstallPatchManifest.json"));
    if (!local) local = std::make_shared<BundleManifest>();
    PatchwayXTestAccess::setLocalManifest(local);
  }

  // A manager built from the local and the remote manifest, made the live one.
  std::shared_ptr<BundleManager> makeManager() {
    auto manager = std::make_shared<BundleManager>(PatchwayXTestAccess::localManifest(), release.result().remoteManifest);
    PatchwayXTestAccess::setBundleMgr(manager);
    return manager;
  }

  // Steps frames (sleeping a little between them, so the network can answer) until `done`;
  // false when 20 seconds of real time passed first.
  bool stepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock->advance(1.0 / 60);
      loop->step();
    }
  }

  fs::path bundleFolder() const { return release.persistent() / "Bundles/Android"; }
  std::shared_ptr<BundleManifest> persisted() const {
    return BundleManifest::FromJson(readFile(bundleFolder() / "PatchManifest.json"));
  }

  Release release;
  std::unique_ptr<devtest::DevServer> server;
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::unique_ptr<platform::FrameLoop> loop;
  std::unique_ptr<PatchwaySetting> setting;
};

// Collects log entries of the engine log while it lives.
class LogCapture {
 public:
  LogCapture() {
    m_id = platform::Log::addListener([this](const platform::LogEntry& entry) {
      std::lock_guard lock(m_mutex);
      m_messages.emplace_back(entry.message);
    });
  }
  ~LogCapture() { platform::Log::removeListener(m_id); }
  bool contains(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    for (const auto& message : m_messages)
      if (message.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  platform::Log::ListenerId m_id = 0;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_messages;
};

}  // namespace mgrtest
