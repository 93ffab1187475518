// Audio sources played through OpenAL Soft into the test process's WAV output and read back:
// looping past the clip's length, a clip that ends, volume and mute, silence after a stop;
// clips decoded once per name; missing and undecodable clips; a machine without a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform_net/DevServerFixture.h"
#include "support/AudioOut.h"
#include "support/LogRecorder.h"

using namespace platform;
using testsupport::AudioReadBack;

namespace {

// Sound starts a little after play() and ends a little after stop(): the device mixes ahead.
constexpr double kSlack = 0.25;
// A tone of amplitude 0.5 has an RMS near 0.35 (0.25 once panned to both channels and averaged).
constexpr double kAudible = 0.05;
constexpr double kSilent = 1e-3;

bool noDeviceRun() { return std::getenv("VEXIL_AUDIO_NO_DEVICE") != nullptr; }

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (noDeviceRun()) GTEST_SKIP() << "this run has no sound device";
    testsupport::audioOutFile();
    Engine::reset();
    registerAudioTypes();
    AppFolders::setResourcesFolder(folder.path());
  }
  void TearDown() override {
    Engine::reset();
    AudioDevice::shared().close();
  }
  AudioSource* source(const std::string& clip, bool loop) {
    auto* made = SceneObject::create("Music")->addComponent<AudioSource>();
    made->setClip(clip);
    made->setLoop(loop);
    return made;
  }

  devtest::TempFolder folder;
};

TEST_F(AudioSourceTest, LoopingClipPlaysPastItsLengthUntilStoppedThenSilence) {
  testsupport::writeToneClip(folder.path() / "Tone.wav", 0.2);
  AudioSource* music = source("Tone", true);
  music->play();
  ASSERT_TRUE(music->isPlaying());
  ASSERT_NEAR(music->loadedClip()->length(), 0.2, 1e-3);
  ASSERT_TRUE(testsupport::waitForAudioWritten(1.0));  // five times the clip
  EXPECT_TRUE(music->isPlaying());
  music->stop();
  EXPECT_FALSE(music->isPlaying());
  const double stoppedAt = testsupport::audioWrittenSeconds();
  ASSERT_TRUE(testsupport::waitForAudioWritten(stoppedAt + 0.6));

  const AudioReadBack out = testsupport::closeAndReadAudioOut();
  EXPECT_GT(out.quietestWindow(kSlack, stoppedAt - kSlack), kAudible);
  EXPECT_LT(out.peak(stoppedAt + kSlack, out.seconds()), kSilent);
}

TEST_F(AudioSourceTest, ClipThatDoesNotLoopEndsAtItsLength) {
  testsupport::writeToneClip(folder.path() / "Chime.ogg", 0.4);
  AudioSource* chime = source("Chime", false);
  chime->play();
  ASSERT_TRUE(chime->isPlaying());
  ASSERT_TRUE(testsupport::waitForAudioWritten(1.4));
  EXPECT_FALSE(chime->isPlaying());
  EXPECT_EQ(chime->time(), 0);

  const AudioReadBack out = testsupport::closeAndReadAudioOut();
  EXPECT_GT(out.quietestWindow(kSlack, 0.4 - 0.05), kAudible);
  EXPECT_LT(out.peak(0.4 + kSlack, out.seconds()), kSilent);
}

TEST_F(AudioSourceTest, VolumeScalesTheSoundAndMuteSilencesIt) {
  testsupport::writeToneClip(folder.path() / "Tone.wav", 0.25);
  AudioSource* music = source("Tone", true);
  music->play();
  ASSERT_TRUE(testsupport::waitForAudioWritten(0.8));
  const double quieterAt = testsupport::audioWrittenSeconds();
  music->setVolume(0.25f);
  ASSERT_TRUE(testsupport::waitForAudioWritten(quieterAt + 0.8));
  const double mutedAt = testsupport::audioWrittenSeconds();
  music->setMute(true);
  EXPECT_TRUE(music->isPlaying());  // muted, not stopped
  ASSERT_TRUE(testsupport::waitForAudioWritten(mutedAt + 0.6));

  const AudioReadBack out = testsupport::closeAndReadAudioOut();
  const double full = out.rms(kSlack, quieterAt - kSlack);
  const double quarter = out.rms(quieterAt + kSlack, mutedAt - kSlack);
  ASSERT_GT(full, kAudible);
  EXPECT_NEAR(quarter / full, 0.25, 0.05);
  EXPECT_LT(out.peak(mutedAt + kSlack, out.seconds()), kSilent);
}

TEST_F(AudioSourceTest, ClipIsDecodedOnceForEverySourceAndDataBuiltSourcesPlayOnCreate) {
  testsupport::writeToneClip(folder.path() / "Music/Theme.wav", 0.5);
  auto tmpl = ObjectTemplate::fromJson("Music", R"({"name": "StartBMG", "components": [
      {"type": "platform.AudioSource", "fields": {"clip": "Music/Theme", "loop": true, "volume": 0.5,
                                                 "playOnCreate": true}}]})");
  auto* first = tmpl->instantiate()->getComponent<AudioSource>();
  auto* second = tmpl->instantiate()->getComponent<AudioSource>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  EXPECT_FLOAT_EQ(first->volume(), 0.5f);
  ASSERT_NE(first->loadedClip(), nullptr);
  EXPECT_EQ(first->loadedClip(), second->loadedClip());
  EXPECT_EQ(first->loadedClip()->name(), "Theme");
}

TEST_F(AudioSourceTest, MissingOrUndecodableClipLogsOneErrorAndPlaysNothing) {
  Files::writeAllText(folder.path() / "Text.ogg", "not a sound");
  Files::writeAllText(folder.path() / "Cut.wav", "RIFF\x24\x10WAVEfmt ");
  Files::writeAllText(folder.path() / "Empty.wav", "");
  struct Case {
    const char* clip;
    const char* error;
  };
  const Case cases[] = {
      {"Nowhere", "Audio: no clip 'Nowhere' in the resource folders; nothing plays"},
      {"../Outside", "Audio: no clip '../Outside' in the resource folders; nothing plays"},
      {"Text", "Resource 'Text' could not be loaded: the sound file "},
      {"Cut", "Resource 'Cut' could not be loaded: the sound file "},
      {"Empty", "Resource 'Empty' could not be loaded: the sound file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    testsupport::LogRecorder log;
    AudioSource* music = source(c.clip, true);
    music->play();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->playCount(), 0);
    const auto errors = log.lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
  }
}

// Run by its own ctest entry with a sound configuration that offers no device.
TEST(AudioWithoutDevice, NothingPlaysAndOneWarningIsLogged) {
  if (!noDeviceRun()) GTEST_SKIP() << "needs the run without a sound device";
  devtest::TempFolder folder;
  Engine::reset();
  registerAudioTypes();
  AppFolders::setResourcesFolder(folder.path());
  testsupport::writeToneClip(folder.path() / "Tone.wav", 0.2);
  testsupport::LogRecorder log;
  for (int i = 0; i < 3; ++i) {
    auto* music = SceneObject::create("Music")->addComponent<AudioSource>();
    music->setClip("Tone");
    music->play();
    EXPECT_FALSE(music->isPlaying());
  }
  EXPECT_EQ(log.lines(LogLevel::Warning, "Audio: no sound output device").size(), 1u);
  EXPECT_TRUE(log.lines(LogLevel::Error).empty());
  Engine::reset();
}

}  // namespace
