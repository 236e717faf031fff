#include "game/gameplay/InputManager.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Vector2BoolIntGameEvent.h"

namespace game {
namespace {

void RaiseIfSet(Vector2BoolIntGameEvent* channel, const engine::Touch& touch, bool newTouch) {
  if (channel != nullptr) {
    channel->Raise(touch.position, newTouch, touch.fingerId);
  }
}

}  // namespace

void InputManager::Update() {
  const engine::Input* input = engine().Find<engine::Input>();
  if (input == nullptr || input->touchCount() == 0) {
    return;
  }
  const engine::UiSystem* ui = engine().Find<engine::UiSystem>();
  // The count is read again before every pass, as a response could change what Input holds.
  for (int i = 0; i < input->touchCount(); ++i) {
    if (ui != nullptr && ui->IsPointerOverUI(i)) {
      continue;
    }
    // A copy: the responses run inside the raise.
    const engine::Touch touch = input->GetTouch(i);
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        RaiseIfSet(mouseDownEvent, touch, true);
        break;
      case engine::TouchPhase::Moved:
        RaiseIfSet(mouseDownEvent, touch, false);
        break;
      case engine::TouchPhase::Ended:
        RaiseIfSet(mouseUpEvent, touch, true);
        break;
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Canceled:
        break;
    }
  }
}

}  // namespace game
