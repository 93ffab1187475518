// DialogView: what the terminal front end needs to know of a dialog that some screen owns:
// the object that is shown while the dialog is up, its title and message texts, and its
// buttons in key order (key 1 = the first button whose object is shown).
#pragma once

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace platform {

struct DialogView {
  Ref<SceneObject> root;
  Ref<Text> title;
  Ref<Text> message;
  std::vector<Ref<Button>> buttons;
};

}  // namespace platform
