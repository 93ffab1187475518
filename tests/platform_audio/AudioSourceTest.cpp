// Audio sources: play/stop state, clip length and looping over frames, data-built sources.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    registerAudioTypes();
  }
  void TearDown() override { Engine::reset(); }
  void frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
      clock->advance(seconds);
      loop.step();
    }
  }
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  FrameLoop loop{clock};
};

TEST_F(AudioSourceTest, PlayAndStopAreObservable) {
  auto* source = SceneObject::create("StartBMG")->addComponent<AudioSource>();
  source->play();
  EXPECT_FALSE(source->isPlaying());  // no clip: nothing to play
  EXPECT_EQ(source->playCount(), 0);

  source->setClip("bgm_start");
  source->play();
  EXPECT_TRUE(source->isPlaying());
  frames(3, 0.5);
  EXPECT_DOUBLE_EQ(source->time(), 1.5);  // no known length: plays on
  source->play();                          // restarts
  EXPECT_DOUBLE_EQ(source->time(), 0);
  EXPECT_EQ(source->playCount(), 2);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  frames(1, 0.5);
  EXPECT_DOUBLE_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, ClipEndsAtItsLengthUnlessLooping) {
  auto* once = SceneObject::create("Once")->addComponent<AudioSource>();
  auto* looping = SceneObject::create("Loop")->addComponent<AudioSource>();
  for (AudioSource* s : {once, looping}) {
    s->setClip("bgm");
    s->setClipLength(1.0f);
    s->play();
  }
  looping->setLoop(true);
  frames(3, 0.25);
  EXPECT_TRUE(once->isPlaying());
  frames(1, 0.25);
  EXPECT_FALSE(once->isPlaying());
  frames(2, 0.25);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_NEAR(looping->time(), 0.5, 1e-9);
}

TEST_F(AudioSourceTest, DataBuiltSourcePlaysOnAwake) {
  auto tmpl = ObjectTemplate::fromJson("Music", R"({"name": "StartBMG", "components": [
      {"type": "platform.AudioSource", "fields": {"clip": "bgm_start", "loop": true, "volume": 0.5,
                                                 "playOnAwake": true}}]})");
  SceneObject* object = tmpl->instantiate();
  ASSERT_NE(object, nullptr);
  auto* source = object->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_EQ(source->clip(), "bgm_start");
}

}  // namespace
