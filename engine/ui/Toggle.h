#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;
class UiGraphic;

// An on/off switch: a click flips it; onValueChanged runs with the new state whenever it
// changes (by a click or SetIsOn), never for SetIsOnWithoutNotify. Its graphic (a check mark)
// is shown only while it is on. In a ToggleGroup at most one toggle is on, and unless the group
// allows switching off, a click on the toggle that is on leaves it on.
class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  ~Toggle() override;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  UiGraphic* graphic() const { return graphic_.get(); }
  void SetGraphic(UiGraphic* graphic);
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

 protected:
  void OnClick(const UiPointerEvent& event) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  UiRef<UiGraphic> graphic_;
  UiRef<ToggleGroup> group_;
};

}  // namespace engine
