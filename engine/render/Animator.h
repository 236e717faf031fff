#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class AnimatorController;
class AnimatorTransition;
enum class AnimatorParameterType;

// Plays an AnimatorController on its object's tree. After the frame's updates it advances the
// current state, takes at most one transition whose conditions hold (transitions out of any
// state are tested first, then the current state's, each in the order they were added), and
// poses the tree from the state's clip. A trigger stays set until a transition uses it or it is
// reset. Becoming active starts over: parameters at their defaults, in the default state.
class Animator : public Component {
 public:
  const AnimatorController* controller() const { return controller_; }
  void SetController(const AnimatorController* controller);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Set and not yet used up.
  bool IsTriggerSet(std::string_view name) const;

  // Empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Seconds played in the current state, and the same in clip lengths.
  float stateTime() const { return stateTime_; }
  float normalizedTime() const;

  // Multiplies every state's speed; 0 pauses.
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Value {
    bool value = false;
  };
  void Restart();
  void Enter(int state);
  bool Holds(const AnimatorTransition& t) const;
  // The parameter's index, or -1 (logged) when the controller has none of that name and type.
  int FindParameter(std::string_view name, AnimatorParameterType type) const;
  void Sample();

  const AnimatorController* controller_ = nullptr;
  std::vector<Value> values_;
  int state_ = -1;
  float stateTime_ = 0.0f;
  float speed_ = 1.0f;
};

}  // namespace engine
