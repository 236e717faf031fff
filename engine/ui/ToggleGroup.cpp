/*
 * Tracks its toggles through weak references and, when one turns on, switches off the others.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const UiRef<Toggle>& ref : toggles_) {
    if (Toggle* t = ref.get(); t != nullptr && t->isOn()) {
      on.push_back(t);
    }
  }
  return on;
}

void ToggleGroup::Register(Toggle& toggle) {
  // Removing first means registering twice leaves one entry; dead references go too.
  std::erase_if(toggles_, [&](const UiRef<Toggle>& r) { return !r || r.get() == &toggle; });
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(const Toggle& toggle) {
  std::erase_if(toggles_, [&](const UiRef<Toggle>& r) { return !r || r.get() == &toggle; });
}

void ToggleGroup::TurnedOn(const Toggle& toggle, bool notify) {
  // A copy: turning a toggle off runs its callbacks, which may change the group.
  const std::vector<UiRef<Toggle>> toggles = toggles_;
  for (const UiRef<Toggle>& ref : toggles) {
    Toggle* other = ref.get();
    // Checked at each step, since an earlier callback may have destroyed or switched off this
    // toggle.
    if (other != nullptr && other != &toggle && other->isOn()) {
      // Set(false) never calls TurnedOn, so this does not recurse.
      other->Set(false, notify);
    }
  }
}

}  // namespace engine
