#include "diagnostics/kt_test_anim.h"

#include "framework/CDebug.h"
#include "platform/core/SceneObject.h"

void kt_test_anim::update() {
  if (!test) return;
  platform::AnimationController* controller = animator.get();
  if (!controller) {
    // Nothing to fire: say so once for this setting of the flag.
    CDEBUG_LOG_WARNING("kt_test_anim: no animation controller to fire \"" + trigger + "\" on", this);
    test = false;
    return;
  }
  if (!controller->isActiveInScene()) controller->sceneObject()->setActive(true);
  controller->setTrigger(trigger);
  test = false;
}
