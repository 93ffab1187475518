// UiOpacity: the per-object drawing state of a UI graphic; its opacity multiplies the
// graphic's colour alpha (the splash fade sets it every frame). Not inherited by children.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class UiOpacity : public Component {
 public:
  float alpha() const { return m_alpha; }
  void setAlpha(float alpha) { m_alpha = alpha; }

 private:
  friend void registerUiTypes();
  float m_alpha = 1.0f;
};

}  // namespace platform
