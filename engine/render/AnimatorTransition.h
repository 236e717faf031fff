#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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

}  // namespace engine
