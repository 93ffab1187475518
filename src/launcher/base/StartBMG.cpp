#include "launcher/base/StartBMG.h"

#include "platform/core/SceneObject.h"

void StartBMG::onCreate() {
  self = platform::Ref<StartBMG>(this);
  audioSource = platform::Ref<platform::AudioSource>(getComponent<platform::AudioSource>());
}

// The music object is data of the first scene; without its audio source there is nothing
// to play, which must not take the start-up down.
void StartBMG::Play() {
  if (auto* source = audioSource.get()) source->play();
}

void StartBMG::Stop() {
  if (auto* source = audioSource.get()) source->stop();
}
