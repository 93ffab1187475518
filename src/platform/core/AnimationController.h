// AnimationController: the part of an animation controller that scripts drive. It sits in one
// named state of its object's animation and moves to another when a trigger of one of its
// transitions is raised; a raised trigger stays raised until a transition takes it or it is
// reset. States and transitions come from the scene ("initialState", "transitions": from, to,
// trigger; an empty "from" leaves any state). It acts only while enabled and active with its
// object, like every behaviour. Frame thread.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

struct AnimationTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::string trigger;
};
BOOST_DESCRIBE_STRUCT(AnimationTransition, (), (from, to, trigger))

class AnimationController : public Behaviour {
 public:
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;

  const std::string& currentState() const { return m_state; }
  // Transitions taken so far.
  std::uint64_t transitionCount() const { return m_transitionCount; }

  void setInitialState(std::string state) { m_initialState = std::move(state); }
  void addTransition(AnimationTransition transition) { m_transitions.push_back(std::move(transition)); }

 protected:
  void onCreate() override;
  // Takes the first transition out of the current state whose trigger is raised.
  void update() override;

 private:
  friend void registerAnimationTypes();
  std::string m_initialState;
  std::vector<AnimationTransition> m_transitions;
  std::string m_state;
  std::vector<std::string> m_raised;
  std::uint64_t m_transitionCount = 0;
};

// Registers "platform.AnimationController" with its scene fields.
void registerAnimationTypes();

}  // namespace platform
