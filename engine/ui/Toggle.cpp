/*
 * Holds an on/off state, shows it by enabling a graphic, and lets the group turn the other toggles
 * off. Changes of state go through Set, which ignores a repeat of the current one.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

Toggle::~Toggle() {
  if (ToggleGroup* g = group_.get()) {
    g->Unregister(*this);
  }
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) {
    return;
  }
  // Stored before any callback runs, so a callback that sets the same state again stops at the
  // check above.
  isOn_ = on;
  ShowGraphic();
  if (on) {
    if (ToggleGroup* g = group_.get()) {
      // The others go off before this toggle's own listeners run.
      g->TurnedOn(*this, notify);
    }
  }
  if (notify) {
    onValueChanged.Invoke(on);
  }
}

void Toggle::SetGraphic(UiGraphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

ToggleGroup* Toggle::group() const {
  return group_.get();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) {
    old->Unregister(*this);
  }
  group_ = group;
  if (group != nullptr) {
    group->Register(*this);
    if (isOn_) {
      // Joining while on turns the others off silently.
      group->TurnedOn(*this, false);
    }
  }
}

void Toggle::OnClick(const UiPointerEvent& /*event*/) {
  const ToggleGroup* g = group_.get();
  if (isOn_ && g != nullptr && !g->allowSwitchOff()) {
    return;
  }
  SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (UiGraphic* g = graphic_.get()) {
    g->SetEnabled(isOn_);
  }
}

}  // namespace engine
