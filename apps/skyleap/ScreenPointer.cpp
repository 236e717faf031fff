/*
 * Finds points on the screen and turns them into touches and key presses on the engine's input.
 * Both lookups bring the UI layout up to date before they test or measure, so a point they return
 * holds only until the UI changes. Press and release record the position and whether the touch is
 * held.
 */
#include "apps/skyleap/ScreenPointer.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace app {

engine::Vector2 ScreenPointer::PlayFieldPoint() {
  ui_.UpdateLayout();
  const engine::ScreenSize screen = engine_.screen();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  // The middle first, then the lower half (the play menus sit at the top), then a grid.
  const engine::Vector2 preferred[] = {{0.5f, 0.5f}, {0.5f, 0.35f}, {0.5f, 0.2f}, {0.5f, 0.65f}};
  for (const engine::Vector2& f : preferred) {
    const engine::Vector2 p{f.x * w, f.y * h};
    if (!ui_.IsPointerOverUI(p)) {
      return p;
    }
  }
  // Rows run from the bottom up: on a 1080 by 1920 screen the first point tried is (180, 192) and
  // the last (900, 1728).
  for (int row = 1; row < 10; ++row) {
    for (int column = 1; column < 6; ++column) {
      const engine::Vector2 p{w * static_cast<float>(column) / 6.0f,
                              h * static_cast<float>(row) / 10.0f};
      if (!ui_.IsPointerOverUI(p)) {
        return p;
      }
    }
  }
  return {w * 0.5f, h * 0.5f};
}

std::optional<engine::Vector2> ScreenPointer::WidgetCentre(std::string_view name) {
  ui_.UpdateLayout();
  const std::optional<engine::UiSystem::WidgetInfo> widget = ui_.FindWidget(name);
  if (!widget) {
    return std::nullopt;
  }
  return engine::Vector2{widget->rect.x + widget->rect.width * 0.5f,
                         widget->rect.y + widget->rect.height * 0.5f};
}

void ScreenPointer::Press(engine::Vector2 at) {
  input_.InjectPress(at, 0);
  pressed_ = true;
  position_ = at;
}

void ScreenPointer::Release(engine::Vector2 at) {
  input_.InjectRelease(at, 0);
  pressed_ = false;
  position_ = at;
}

// Ends the touch at the last recorded point, so a press followed by this is a tap with no drag.
void ScreenPointer::Release() {
  Release(position_);
}

void ScreenPointer::Back() {
  input_.InjectKeyDown(engine::KeyCode::Escape);
}

}  // namespace app
