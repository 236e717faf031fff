#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// Which physical thing a pointer event comes from: the mouse, one finger of one touch device,
// or a pointer injected by tests and the automation console.
struct PointerSource {
  enum class Kind { Mouse, Finger, Injected };
  Kind kind = Kind::Mouse;
  std::int64_t device = 0;
  std::int64_t id = 0;
  bool operator==(const PointerSource&) const = default;
};

// One raw event in the input queue, in the order the platform delivered it.
// Positions are screen pixels with the origin at the bottom-left corner.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    CancelAllPointers,  // the window lost focus or the app went to the background
    KeyDown,
    Text,
  };
  Type type = Type::PointerDown;
  PointerSource pointer;
  // Absent on a release that keeps the pointer's last position.
  std::optional<Vector2> position;
  KeyCode key = KeyCode::Escape;
  bool repeat = false;  // a key held down, auto-repeating
  std::string text;
};

}  // namespace engine
