#include "platform/core/AnimationController.h"

#include <algorithm>

#include "platform/types/TypeRegistry.h"

namespace platform {

void AnimationController::setTrigger(std::string_view name) {
  if (!isTriggerSet(name)) m_raised.emplace_back(name);
}

void AnimationController::resetTrigger(std::string_view name) {
  std::erase_if(m_raised, [name](const std::string& raised) { return raised == name; });
}

bool AnimationController::isTriggerSet(std::string_view name) const {
  return std::find(m_raised.begin(), m_raised.end(), name) != m_raised.end();
}

void AnimationController::onCreate() {
  if (m_state.empty()) m_state = m_initialState;
}

void AnimationController::update() {
  if (m_state.empty()) m_state = m_initialState;  // filled in after creation
  for (const AnimationTransition& transition : m_transitions) {
    if (!transition.from.empty() && transition.from != m_state) continue;
    if (!isTriggerSet(transition.trigger)) continue;
    resetTrigger(transition.trigger);
    m_state = transition.to;
    ++m_transitionCount;
    return;
  }
}

void registerAnimationTypes() {
  TypeRegistry::shared().add(TypeInfo::of<AnimationController>("platform.AnimationController", {"platform.Behaviour"})
                                 .field("initialState", &AnimationController::m_initialState)
                                 .field("transitions", &AnimationController::m_transitions));
}

}  // namespace platform
