#pragma once

// Engine-internal: names SDL's event type without including SDL, so tests can feed it events.
union SDL_Event;

namespace engine {

class Engine;
class Input;

// Turns SDL window events into the input queue's events.
//   Mouse (left button) and fingers become pointer events; the window's top-left pixels with y
//   down become screen pixels with y up: y' = height − y, where height is engine.screen().height.
//   Mouse positions are window points, multiplied by input.mousePixelScale() first; finger
//   positions are fractions of the window, multiplied by the screen's size.
//   Mouse events SDL made from touches, and finger events SDL made from the mouse, are dropped:
//   each real contact is reported once, by its own kind.
//   Escape and the phone's back key give Escape; left arrow, backspace and enter their keys.
//   Losing the window's focus or going to the background cancels every contact.
class SdlInputTranslator {
 public:
  SdlInputTranslator(Engine& engine, Input& input) : engine_(engine), input_(input) {}

  void Translate(const SDL_Event& event) const;

 private:
  Engine& engine_;
  Input& input_;
};

}  // namespace engine
