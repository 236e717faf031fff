#include "engine/ui/Button.h"

namespace engine {

void Button::OnClick(const UiPointerEvent& /*event*/) {
  onClick.Invoke();
}

}  // namespace engine
