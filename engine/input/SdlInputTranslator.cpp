/*
 * Reduces one SDL event at a time to at most one InputEvent and puts it on the Input's queue.
 * Translate keeps no state between calls: it reads the screen size and mouse scale, picks a branch
 * by event type and builds the result, mostly through the small helpers. Events without a
 * counterpart return without queueing anything, so only pointer, key, text and cancel events come
 * out.
 */
#include "engine/input/SdlInputTranslator.h"

#include <cstring>
#include <optional>
#include <utility>

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Keys that share a KeyCode cannot be told apart afterwards, such as the main and the keypad
// enter. An empty result makes Translate drop the key press.
std::optional<KeyCode> KeyFromSdl(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    default:
      return std::nullopt;
  }
}

// Sets only the type; pointer and position keep their defaults because the event concerns every
// contact, not one.
InputEvent CancelAll() {
  InputEvent e;
  e.type = InputEvent::Type::CancelAllPointers;
  return e;
}

InputEvent PointerEvent(InputEvent::Type type, PointerSource source, Vector2 position) {
  InputEvent e;
  e.type = type;
  e.pointer = source;
  e.position = position;
  return e;
}

}  // namespace

void SdlInputTranslator::Translate(const SDL_Event& event) const {
  // Read anew for each event, so a changed size or scale applies from the next one on.
  const ScreenSize screen = engine_.screen();
  const float height = static_cast<float>(screen.height);
  const float scale = input_.mousePixelScale();
  // With height 1000 and scale 2, the point (100, 50) becomes (200, 1000 - 100) = (200, 900).
  const auto mousePosition = [&](int x, int y) {
    return Vector2{static_cast<float>(x) * scale, height - static_cast<float>(y) * scale};
  };
  // On an 800 by 600 screen, (0.25, 0.25) becomes (200, 450).
  const auto fingerPosition = [&](float x, float y) {
    return Vector2{x * static_cast<float>(screen.width), (1.0f - y) * height};
  };
  // The ids are constant, so the mouse's down, move and up all name the same pointer.
  const PointerSource mouse{PointerSource::Kind::Mouse, 0, 0};

  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return;
      }
      input_.Enqueue(PointerEvent(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                                    : InputEvent::Type::PointerUp,
                                  mouse, mousePosition(event.button.x, event.button.y)));
      return;
    case SDL_MOUSEMOTION:
      // Hover without the button is no contact.
      if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0) {
        return;
      }
      input_.Enqueue(PointerEvent(InputEvent::Type::PointerMove, mouse,
                                  mousePosition(event.motion.x, event.motion.y)));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
        return;
      }
      // The case labels admit three types only, so what is neither down nor up is a motion.
      const InputEvent::Type type = event.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                                    : event.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                                 : InputEvent::Type::PointerMove;
      input_.Enqueue(PointerEvent(
          type,
          PointerSource{PointerSource::Kind::Finger, event.tfinger.touchId, event.tfinger.fingerId},
          fingerPosition(event.tfinger.x, event.tfinger.y)));
      return;
    }
    // Key releases fall to the default branch; a held key shows only as further presses marked as
    // repeats.
    case SDL_KEYDOWN: {
      const std::optional<KeyCode> key = KeyFromSdl(event.key.keysym.sym);
      if (!key) {
        return;
      }
      InputEvent e;
      e.type = InputEvent::Type::KeyDown;
      e.key = *key;
      e.repeat = event.key.repeat != 0;
      input_.Enqueue(std::move(e));
      return;
    }
    case SDL_TEXTINPUT: {
      InputEvent e;
      e.type = InputEvent::Type::Text;
      // NUL-terminated inside SDL's fixed buffer; stop at the buffer's end all the same.
      const char* text = event.text.text;
      const void* end = std::memchr(text, '\0', sizeof(event.text.text));
      // With the terminator at index 3, three bytes are copied; with none, the whole buffer is.
      e.text.assign(
          text, end != nullptr ? static_cast<const char*>(end) - text : sizeof(event.text.text));
      input_.Enqueue(std::move(e));
      return;
    }
    case SDL_WINDOWEVENT:
      // A release made while another window has the focus may never arrive here, which would leave
      // its contact down.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input_.Enqueue(CancelAll());
      }
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      input_.Enqueue(CancelAll());
      return;
    default:
      return;
  }
}

}  // namespace engine
