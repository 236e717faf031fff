/*
 * Fills in a transition through calls that return the same object, so they can be chained;
 * conditions pile up with each call, while a later exit time replaces the earlier one.
 */
#include "engine/render/AnimatorTransition.h"

namespace engine {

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

}  // namespace engine
