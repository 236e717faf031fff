#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A pressable button: a click runs onClick's callbacks in the order they were added.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

 protected:
  void OnClick(const UiPointerEvent& event) override;
};

}  // namespace engine
