// The start-up music on the start-up road, played into the test's WAV output and read back:
// it sounds from the launch procedure's entry, loops past its clip's length while the version
// check and the bundle update run, and is silent once the hot-update loader has stopped it;
// a missing or undecodable clip costs one error and the start-up goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "launcher/base/StartBMG.h"
#include "launcher_version/VersionCheckFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"
#include "support/AudioOut.h"

namespace {

using namespace version_test;
using platform::LogLevel;

// The device mixes a little ahead of what the file shows; generous for a busy machine.
constexpr double kSlack = 0.25;
constexpr double kAudible = 0.05;
constexpr double kSilent = 1e-3;
constexpr double kClipSeconds = 0.3;

class StartupMusic : public VersionCheckTest {
 protected:
  fs::path clipFolder() const { return folder.path() / "Resources/Music"; }

  // A release with nothing to download and no hot-update modules: the start-up runs from the
  // launch through the version check and the bundle update to the loader's hand-over.
  void serveEmptyRelease() {
    m_release.write("release/Bundles/Android/PatchManifest.json", R"({"Version":"1.0","Bundles":[]})");
    m_release.write("release/Bundles/Android/HotfixPatch/HotfixDllManifest.json", R"({"DllInfos":[]})");
    m_server.emplace(devtest::DevServerOptions{.root = m_release.path(), .replies = sampleReplies("version-ok")});
    writePackage(m_server->baseUrl());
  }

  platform::AudioSource* music() const {
    return StartBMG::self ? StartBMG::self->sceneObject()->getComponent<platform::AudioSource>() : nullptr;
  }

  // Frames until the hot-update loader has stopped the music (bounded: the web requests run
  // on their own thread, so each frame gives them a moment).
  bool runUntilTheLoaderStopsTheMusic() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (currentProcedure() != kLoadHotfix || stoppedCount() == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::size_t stoppedCount() const { return lines(LogLevel::Log, "Audio: stopped").size(); }

 private:
  devtest::TempFolder m_release;
  std::optional<devtest::DevServer> m_server;
};

TEST_F(StartupMusic, PlaysFromTheLaunchUntilTheHotUpdateLoaderStopsIt) {
  // A short tone in place of the sample's music, so that looping shows within a second.
  fs::remove(clipFolder() / "StartBMG.ogg");
  testsupport::writeToneClip(clipFolder() / "StartBMG.wav", kClipSeconds);
  serveEmptyRelease();

  start();  // the launch procedure is entered, plays the music and hands on to the version check
  ASSERT_NE(music(), nullptr);
  ASSERT_TRUE(music()->isPlaying());
  EXPECT_EQ(lines(LogLevel::Log, "Audio: playing Music/StartBMG (loop)").size(), 1u);
  ASSERT_TRUE(testsupport::waitForAudioWritten(4 * kClipSeconds));

  ASSERT_TRUE(runUntilTheLoaderStopsTheMusic());
  EXPECT_FALSE(music()->isPlaying());
  EXPECT_EQ(stoppedCount(), 1u);
  const double stoppedAt = testsupport::audioWrittenSeconds();
  ASSERT_TRUE(testsupport::waitForAudioWritten(stoppedAt + 0.6));

  const testsupport::AudioReadBack out = testsupport::closeAndReadAudioOut();
  ASSERT_GT(stoppedAt, 4 * kClipSeconds);
  EXPECT_GT(out.quietestWindow(kSlack, stoppedAt - kSlack), kAudible);
  EXPECT_LT(out.peak(stoppedAt + kSlack, out.seconds()), kSilent);
}

TEST_F(StartupMusic, MissingOrUndecodableClipLogsOneErrorAndTheStartUpGoesOn) {
  struct Case {
    const char* name;
    const char* clipText;  // null: no clip at all
    const char* error;
  };
  const Case cases[] = {
      {"missing", nullptr, "Audio: no clip 'Music/StartBMG' in the resource folders"},
      {"undecodable", "not a sound", "Resource 'Music/StartBMG' could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshCase();
    fs::remove(clipFolder() / "StartBMG.ogg");
    if (c.clipText != nullptr) platform::Files::writeAllText(clipFolder() / "StartBMG.ogg", c.clipText);
    serveEmptyRelease();

    start();
    const auto errors = lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    EXPECT_FALSE(music()->isPlaying());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (currentProcedure() != kLoadHotfix && std::chrono::steady_clock::now() < deadline) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(currentProcedure(), kLoadHotfix);
  }
}

}  // namespace
