/*
 * Plays a controller's states on an object tree, one clip at a time, and switches state when a
 * transition's conditions hold. Restart resets the parameter values and enters the default state;
 * after that LateUpdate advances the state's time, looks for a transition and either poses the
 * current clip or enters the new state. The controller is only read: the parameter values live
 * here in values_, matched by index to the controller's parameter list. A state_ of -1 means that
 * nothing plays.
 */
#include "engine/render/Animator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// currentStateName returns a reference, so the no-state case needs a string that outlives the
// call.
const std::string kNoState;

}  // namespace

void Animator::SetController(const AnimatorController* controller) {
  controller_ = controller;
  Restart();
}

void Animator::OnEnable() {
  Restart();
}

void Animator::Restart() {
  values_.clear();
  state_ = -1;
  stateTime_ = 0.0f;
  if (controller_ == nullptr) {
    return;
  }
  for (const AnimatorParameter& p : controller_->parameters()) {
    // Triggers start unset whatever their defaultValue says; only booleans take it.
    values_.push_back({p.type == AnimatorParameterType::Bool && p.defaultValue});
  }
  const int start = controller_->defaultState();
  // With a default state out of range, state_ stays -1 and LateUpdate does nothing until the next
  // Restart.
  if (start >= 0 && start < static_cast<int>(controller_->states().size())) {
    Enter(start);
  }
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  // Posing at once puts the new state's first pose on the tree in the same frame. The state index
  // must already be valid, since Sample uses it unchecked.
  Sample();
}

void Animator::Sample() {
  const AnimationClip* clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
  if (clip != nullptr) {
    clip->Sample(gameObject(), stateTime_);
  }
}

int Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
  if (controller_ != nullptr) {
    const auto& parameters = controller_->parameters();
    // The second bound matters when the controller has gained parameters since the last
    // LateUpdate: they have no value yet and are reported as not found.
    for (std::size_t i = 0; i < parameters.size() && i < values_.size(); ++i) {
      if (parameters[i].name == name && parameters[i].type == type) {
        return static_cast<int>(i);
      }
    }
  }
  Log::Warning("Animator on " + gameObject().name() + " has no " +
               (type == AnimatorParameterType::Trigger ? "trigger " : "boolean ") +
               std::string(name));
  return -1;
}

void Animator::SetTrigger(std::string_view name) {
  if (const int i = FindParameter(name, AnimatorParameterType::Trigger); i >= 0) {
    // The trigger stays set until a transition that names it is taken, ResetTrigger clears it or
    // the animator restarts.
    values_[static_cast<std::size_t>(i)].value = true;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int i = FindParameter(name, AnimatorParameterType::Trigger); i >= 0) {
    values_[static_cast<std::size_t>(i)].value = false;
  }
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = FindParameter(name, AnimatorParameterType::Trigger);
  return i >= 0 && values_[static_cast<std::size_t>(i)].value;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = FindParameter(name, AnimatorParameterType::Bool); i >= 0) {
    values_[static_cast<std::size_t>(i)].value = value;
  }
}

bool Animator::GetBool(std::string_view name) const {
  const int i = FindParameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[static_cast<std::size_t>(i)].value;
}

const std::string& Animator::currentStateName() const {
  if (controller_ == nullptr || state_ < 0) {
    return kNoState;
  }
  return controller_->states()[static_cast<std::size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  if (controller_ == nullptr || state_ < 0) {
    return 0.0f;
  }
  const AnimationClip* clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
  const float length = clip != nullptr ? clip->length() : 0.0f;
  // A state with no clip or a zero-length one counts as finished once any time has passed, so exit
  // times up to 1 can still be met.
  if (length <= 0.0f) {
    return stateTime_ > 0.0f ? 1.0f : 0.0f;
  }
  // Not wrapped for looping clips: 1.25 seconds into a 0.5 second clip gives 2.5, so an exit time
  // of 2 waits for two full loops.
  return stateTime_ / length;
}

// All conditions must hold along with the exit time, if there is one. A transition with neither
// holds at once.
bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.to < 0) {
    return false;
  }
  if (t.exitTime && normalizedTime() < *t.exitTime) {
    return false;
  }
  const auto& parameters = controller_->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorParameterType type = c.mode == AnimatorCondition::Mode::Trigger
                                           ? AnimatorParameterType::Trigger
                                           : AnimatorParameterType::Bool;
    bool found = false;
    bool value = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (parameters[i].name == c.parameter && parameters[i].type == type) {
        found = true;
        // In range because LateUpdate extends values_ to the parameter count before it calls this.
        value = values_[i].value;
        break;
      }
    }
    if (!found) {
      return false;
    }
    // IfFalse fails on a true value; the other modes fail on a false one.
    if (c.mode == AnimatorCondition::Mode::IfFalse ? value : !value) {
      return false;
    }
  }
  return true;
}

void Animator::LateUpdate() {
  if (controller_ == nullptr || state_ < 0) {
    return;
  }
  // Parameters added to the controller after the start join at their defaults.
  for (std::size_t i = values_.size(); i < controller_->parameters().size(); ++i) {
    const AnimatorParameter& p = controller_->parameters()[i];
    values_.push_back({p.type == AnimatorParameterType::Bool && p.defaultValue});
  }
  const float stateSpeed = controller_->states()[static_cast<std::size_t>(state_)].speed;
  // Advanced before the transitions are tested, so exit times see this frame's time. A 0.1 second
  // frame at state speed 2 and animator speed 0.5 adds 0.1.
  stateTime_ += time().deltaTime() * stateSpeed * speed_;

  const AnimatorTransition* taken = nullptr;
  // Out of any state first; such a transition never re-enters the state it leads to.
  for (const AnimatorTransition& t : controller_->transitions()) {
    // The first match in the controller's order wins, so that order sets the priority.
    if (t.from < 0 && t.to != state_ && Holds(t)) {
      taken = &t;
      break;
    }
  }
  if (taken == nullptr) {
    for (const AnimatorTransition& t : controller_->transitions()) {
      if (t.from == state_ && Holds(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (taken == nullptr) {
    Sample();
    return;
  }
  const auto& parameters = controller_->parameters();
  // Only the taken transition's triggers are used up; others stay set for later frames. Booleans
  // keep their value.
  for (const AnimatorCondition& c : taken->conditions) {
    if (c.mode != AnimatorCondition::Mode::Trigger) {
      continue;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (parameters[i].name == c.parameter &&
          parameters[i].type == AnimatorParameterType::Trigger) {
        values_[i].value = false;
      }
    }
  }
  // At most one transition is taken per frame, and time past the exit point is not carried over,
  // as Enter starts from zero.
  Enter(taken->to);
}

}  // namespace engine
