#pragma once

#include <vector>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class Toggle;

// Makes its toggles a choice of one: turning one on turns the others off (notifying them as
// the one turned on is notified). With allowSwitchOff, the toggle that is on can be clicked off.
class ToggleGroup : public UiBehaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
  // The group's toggles that are on (at most one unless set up otherwise).
  std::vector<Toggle*> ActiveToggles() const;

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(const Toggle& toggle);
  void TurnedOn(const Toggle& toggle, bool notify);

  bool allowSwitchOff_ = false;
  std::vector<UiRef<Toggle>> toggles_;
};

}  // namespace engine
