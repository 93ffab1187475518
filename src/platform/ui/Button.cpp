#include "platform/ui/Button.h"

#include "platform/ui/Text.h"

namespace platform {

bool Button::click() {
  if (!m_interactable || !isActiveInScene()) return false;
  m_onClick.invoke();
  return true;
}

Text* Button::label() const {
  const SceneObject* object = sceneObject();
  if (!object || object->childCount() == 0) return nullptr;
  return object->child(0)->getComponent<Text>();
}

}  // namespace platform
