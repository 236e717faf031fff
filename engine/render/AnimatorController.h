#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Trigger, Bool };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;
};

struct AnimatorCondition {
  enum class Mode { Trigger, IfTrue, IfFalse };
  Mode mode = Mode::Trigger;
  std::string parameter;
};

// A way out of a state (or out of any state) into another. Taken when every condition holds
// and, if it has an exit time, once the state has played that far (1 = the clip's length).
// The triggers it tests are used up when it is taken.
class AnimatorTransition {
 public:
  AnimatorTransition& WhenTrigger(std::string_view trigger);
  AnimatorTransition& WhenTrue(std::string_view boolean);
  AnimatorTransition& WhenFalse(std::string_view boolean);
  AnimatorTransition& AfterExitTime(float normalizedTime);

  int from = -1;  // a state index; -1 for any state
  int to = -1;    // -1 marks a transition that named no existing state: never taken
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
};

// The states, parameters and transitions an Animator plays. States come first: transitions name
// them. The first state added is the default one, where the animator starts.
class AnimatorController : public DataAsset {
 public:
  struct State {
    std::string name;
    const AnimationClip* clip = nullptr;
    float speed = 1.0f;
  };

  void AddTrigger(std::string_view name);
  void AddBool(std::string_view name, bool defaultValue = false);

  void AddState(std::string_view name, const AnimationClip* clip, float speed = 1.0f);
  void SetDefaultState(std::string_view name);
  // A misnamed state is logged; the transition it returns is never taken.
  AnimatorTransition& AddTransition(std::string_view fromState, std::string_view toState);
  AnimatorTransition& AddAnyStateTransition(std::string_view toState);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int FindState(std::string_view name) const;

 private:
  void AddParameter(std::string_view name, AnimatorParameterType type, bool defaultValue);

  std::vector<AnimatorParameter> parameters_;
  std::vector<State> states_;
  // A deque keeps the references handed out by AddTransition valid as more are added.
  std::deque<AnimatorTransition> transitions_;
  int defaultState_ = -1;
};

}  // namespace engine
