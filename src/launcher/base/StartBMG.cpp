#include "launcher/base/StartBMG.h"

#include "platform/core/SceneObject.h"

void StartBMG::awake() {
  self = platform::Ref<StartBMG>(this);
  audioSource = platform::Ref<platform::AudioSource>(getComponent<platform::AudioSource>());
}

void StartBMG::Play() { audioSource->play(); }

void StartBMG::Stop() { audioSource->stop(); }
