#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TextInputEvent.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Engine;
class SdlEventListener;
class SdlInputListener;

// This frame's touches, keys and text, built at the start of every frame from the queue of raw
// events that the platform (or a test, or the automation console) delivered since the last one.
//
// Nothing is lost to a short frame: a finger that goes down and up between two frames is
// reported as Began in one frame and Ended in the next, and every later event of that finger
// waits a frame as well, so each frame shows at most one begin or end per finger.
// The desktop mouse's left button is one more finger (id 0 while it is free).
//
// The service registers itself with the engine (engine.Find<Input>()) for its lifetime.
class Input : public EngineSystem {
 public:
  explicit Input(Engine& engine);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Touches of this frame, in the order they went down.
  int touchCount() const { return static_cast<int>(contacts_.size()); }
  // Touch index (0 ≤ index < touchCount()); outside that, a Canceled touch and a warning.
  const Touch& GetTouch(int index) const;
  // True only in the frame in which the key went down (auto-repeat does not count).
  bool GetKeyDown(KeyCode key) const;

  // Text for the focused text field. Text, backspace and enter are kept only between
  // StartTextInput and StopTextInput; StartTextInput also opens the phone's keyboard.
  void StartTextInput();
  void StopTextInput();
  bool textInputActive() const { return textInputActive_; }
  // Hands over (and forgets) the edits queued up to this frame, oldest first.
  std::vector<TextInputEvent> TakeTextInput();

  // Injection for the headless backend, tests and the automation console. Positions are screen
  // pixels, origin bottom-left. A pointer takes finger id `pointer` unless that id is in use.
  // Injected events join the same queue as the platform's and show from the next frame on.
  void InjectPress(Vector2 position, int pointer = 0);
  void InjectMove(Vector2 position, int pointer = 0);
  void InjectRelease(int pointer = 0);
  void InjectRelease(Vector2 position, int pointer = 0);
  void InjectCancel(int pointer = 0);
  void InjectKeyDown(KeyCode key);
  void InjectText(std::string text);

  // The raw queue all sources feed.
  void Enqueue(InputEvent event);

  // The window backend's hook: register this listener with the SDL backend.
  SdlEventListener& sdlListener();

  // Screen pixels per window point for mouse positions. 1 (the default) when the window's
  // points are its pixels or the renderer uses a logical size (SDL then maps the mouse into it);
  // renderer output width / window width on a high-density window without a logical size.
  void SetMousePixelScale(float scale);
  float mousePixelScale() const { return mousePixelScale_; }

  SystemOrder order() const override { return SystemOrder::Input; }
  void BeginFrame(Engine& engine) override;

 private:
  struct Contact {
    PointerSource source;
    Touch touch;
  };

  // Applies one pointer event; false when it has to wait for the next frame.
  bool ApplyPointerEvent(const InputEvent& event);
  void ApplyCancelAll(std::vector<PointerSource>& waiting);
  void ApplyKeyDown(const InputEvent& event);
  void ApplyText(const InputEvent& event);
  Contact* FindContact(const PointerSource& source);
  int AllocateFingerId(const PointerSource& source) const;

  Engine& engine_;
  std::unique_ptr<SdlInputListener> sdlListener_;
  std::vector<InputEvent> queue_;
  std::vector<Contact> contacts_;
  std::vector<KeyCode> keysDown_;
  std::vector<TextInputEvent> text_;
  bool textInputActive_ = false;
  float mousePixelScale_ = 1.0f;
};

}  // namespace engine
