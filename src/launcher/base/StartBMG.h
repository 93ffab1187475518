// StartBMG: the start-up music. The launch procedure plays it; the hot-update loader stops it
// before the launch scene loads. Clip, volume and looping are settings of its audio source.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class StartBMG : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "StartBMG";

  // The live music component (set at creation).
  static inline platform::Ref<StartBMG> self{};

  // Starts the music.
  void Play();
  // Stops the music.
  void Stop();

 protected:
  void onCreate() override;

 private:
  platform::Ref<platform::AudioSource> audioSource;
};
