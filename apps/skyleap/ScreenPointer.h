#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class Engine;
class Input;
class UiSystem;
}  // namespace engine

namespace app {

// Touches for the automation console and the bot, through the engine's input queue like a real
// finger (one pointer), in screen pixels with the origin at the bottom-left; and the phone's
// back key.
class ScreenPointer {
 public:
  ScreenPointer(engine::Engine& engine, engine::Input& input, engine::UiSystem& ui)
      : engine_(engine), input_(input), ui_(ui) {}

  // A point of the play field that no UI element covers as the UI stands now; the middle of the
  // screen when the UI covers it all.
  engine::Vector2 PlayFieldPoint();
  // The middle of the visible, interactable UI element of that object name, as the UI stands
  // now; none when there is no such element.
  std::optional<engine::Vector2> WidgetCentre(std::string_view name);

  void Press(engine::Vector2 at);
  void Release(engine::Vector2 at);
  void Release();
  // The back key (Escape on a desktop).
  void Back();
  bool pressed() const { return pressed_; }
  engine::Vector2 position() const { return position_; }

 private:
  engine::Engine& engine_;
  engine::Input& input_;
  engine::UiSystem& ui_;
  bool pressed_ = false;
  engine::Vector2 position_;
};

}  // namespace app
