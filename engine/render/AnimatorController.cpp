/*
 * Builds the data an Animator plays: named parameters, states and transitions between states.
 * Setup calls append to these lists, and the header's accessors hand them out for reading. A
 * transition stores state indices, looked up by name at the moment it is added, so both of its
 * states must exist by then. States are only appended here, which keeps those indices valid as
 * more are added.
 */
#include "engine/render/AnimatorController.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

// Conditions add up over repeated calls. The name is copied, so the view may end with the call.
AnimatorTransition& AnimatorTransition::WhenTrigger(std::string_view trigger) {
  conditions.push_back({AnimatorCondition::Mode::Trigger, std::string(trigger)});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenTrue(std::string_view boolean) {
  conditions.push_back({AnimatorCondition::Mode::IfTrue, std::string(boolean)});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenFalse(std::string_view boolean) {
  conditions.push_back({AnimatorCondition::Mode::IfFalse, std::string(boolean)});
  return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
  exitTime = normalizedTime;
  return *this;
}

// Names are unique across both types: adding one again overwrites its type and default in place,
// so its index stays the same.
void AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type,
                                      bool defaultValue) {
  for (AnimatorParameter& p : parameters_) {
    if (p.name == name) {
      p.type = type;
      p.defaultValue = defaultValue;
      return;
    }
  }
  parameters_.push_back({std::string(name), type, defaultValue});
}

void AnimatorController::AddTrigger(std::string_view name) {
  AddParameter(name, AnimatorParameterType::Trigger, false);
}

void AnimatorController::AddBool(std::string_view name, bool defaultValue) {
  AddParameter(name, AnimatorParameterType::Bool, defaultValue);
}

void AnimatorController::AddState(std::string_view name, const AnimationClip* clip, float speed) {
  // The first state of a name wins; FindState returns the first match, so a second one could never
  // be reached by name.
  if (FindState(name) >= 0) {
    Log::Warning("Animator controller " + this->name() + " already has state " + std::string(name));
    return;
  }
  states_.push_back({std::string(name), clip, speed});
  if (defaultState_ < 0) {
    defaultState_ = 0;
  }
}

void AnimatorController::SetDefaultState(std::string_view name) {
  const int index = FindState(name);
  if (index < 0) {
    Log::Error("Animator controller " + this->name() + " has no state " + std::string(name));
    return;
  }
  defaultState_ = index;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// AddAnyStateTransition resolves the target and leaves from at -1; this then narrows it to one
// state.
AnimatorTransition& AnimatorController::AddTransition(std::string_view fromState,
                                                      std::string_view toState) {
  AnimatorTransition& t = AddAnyStateTransition(toState);
  t.from = FindState(fromState);
  if (t.from < 0) {
    Log::Error("Animator controller " + name() + " has no state " + std::string(fromState));
    // A from of -1 alone would mean any state, so the target is cleared too.
    t.to = -1;
  }
  return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view toState) {
  AnimatorTransition& t = transitions_.emplace_back();
  t.to = FindState(toState);
  if (t.to < 0) {
    Log::Error("Animator controller " + name() + " has no state " + std::string(toState));
  }
  return t;
}

}  // namespace engine
