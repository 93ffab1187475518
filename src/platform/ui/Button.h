// Button: a clickable UI object. Its label is the Text on its first child object; what it
// looks like is the Image (or other graphic) on its own object. click() is what a press
// does: the onClick listeners run when the button is interactable and active.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Text;

class Button : public Behaviour {
 public:
  using ClickEvent = UiEvent<>;

  ClickEvent& onClick() { return m_onClick; }
  bool interactable() const { return m_interactable; }
  void setInteractable(bool interactable) { m_interactable = interactable; }

  // Presses the button: runs the listeners when interactable and active in hierarchy.
  // Returns whether they ran.
  bool click();
  // The Text on the first child object, or null.
  Text* label() const;

 private:
  friend void registerUiTypes();
  ClickEvent m_onClick;
  bool m_interactable = true;
};

}  // namespace platform
