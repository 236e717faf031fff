/*
 * Turns a queue of raw events into one frame's touches, pressed keys and text edits. Enqueue only
 * stores events; BeginFrame first ages the touches left from the previous frame, then applies the
 * queue in order. A pointer event that would hide a begin or an end goes back into the queue, and
 * later events of the same pointer follow it, so their order holds. Contacts are matched by their
 * source, while callers see the finger id chosen when the touch went down.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInputListener.h"

namespace engine {
namespace {

bool IsPointerEvent(InputEvent::Type type) {
  return type == InputEvent::Type::PointerDown || type == InputEvent::Type::PointerMove ||
         type == InputEvent::Type::PointerUp || type == InputEvent::Type::PointerCancel;
}

// Ended and Canceled touches stay in the contact list until the next BeginFrame; this tells them
// apart from fingers still on the screen.
bool IsDown(TouchPhase phase) {
  return phase == TouchPhase::Began || phase == TouchPhase::Moved ||
         phase == TouchPhase::Stationary;
}

// Well-formed UTF-8 only: shortest forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // 0xC0 and 0xC1 could only start overlong forms, and lead bytes above 0xF4 would pass
    // U+10FFFF, so both fall through to the refusal.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Two-byte forms need no length check, as 0xC2 already gives at least 0x80. E0 80 80 decodes
    // to 0 and is refused here as overlong.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Injected pointers have a kind of their own, so injected pointer 0 and the mouse are separate
// contacts and can be down together, with different finger ids.
InputEvent PointerEvent(InputEvent::Type type, int pointer, std::optional<Vector2> position) {
  InputEvent e;
  e.type = type;
  e.pointer = PointerSource{PointerSource::Kind::Injected, 0, pointer};
  e.position = position;
  return e;
}

}  // namespace

Input::Input(Engine& engine)
    : engine_(engine), sdlListener_(std::make_unique<SdlInputListener>(engine, *this)) {
  engine_.AddSystem(*this);
  engine_.Provide<Input>(this);
}

Input::~Input() {
  if (engine_.Find<Input>() == this) {
    engine_.Provide<Input>(nullptr);
  }
  engine_.RemoveSystem(*this);
}

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    // Static, because the caller receives a reference that must outlive this call. Its finger id
    // of -1 matches no real touch, since allocated ids start at 0.
    static const Touch kNone{-1, Vector2{}, TouchPhase::Canceled};
    Log::Warning("No touch at index " + std::to_string(index) + " (touch count " +
                 std::to_string(touchCount()) + ")");
    return kNone;
  }
  return contacts_[static_cast<std::size_t>(index)].touch;
}

bool Input::GetKeyDown(KeyCode key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::StartTextInput() {
  textInputActive_ = true;
  // Only a real window has a keyboard to open; headless runs have no video system.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_StartTextInput();
  }
}

void Input::StopTextInput() {
  textInputActive_ = false;
  // Edits not yet taken are dropped here, so they cannot turn up in the next field that starts
  // text input.
  text_.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_StopTextInput();
  }
}

// BeginFrame does not clear text_, unlike the pressed keys: edits pile up over frames until they
// are taken here or text input stops.
std::vector<TextInputEvent> Input::TakeTextInput() {
  return std::exchange(text_, {});
}

void Input::InjectPress(Vector2 position, int pointer) {
  Enqueue(PointerEvent(InputEvent::Type::PointerDown, pointer, position));
}

void Input::InjectMove(Vector2 position, int pointer) {
  Enqueue(PointerEvent(InputEvent::Type::PointerMove, pointer, position));
}

void Input::InjectRelease(int pointer) {
  Enqueue(PointerEvent(InputEvent::Type::PointerUp, pointer, std::nullopt));
}

void Input::InjectRelease(Vector2 position, int pointer) {
  Enqueue(PointerEvent(InputEvent::Type::PointerUp, pointer, position));
}

void Input::InjectCancel(int pointer) {
  Enqueue(PointerEvent(InputEvent::Type::PointerCancel, pointer, std::nullopt));
}

void Input::InjectKeyDown(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = key;
  Enqueue(std::move(e));
}

void Input::InjectText(std::string text) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = std::move(text);
  Enqueue(std::move(e));
}

void Input::Enqueue(InputEvent event) {
  queue_.push_back(std::move(event));
}

SdlEventListener& Input::sdlListener() {
  return *sdlListener_;
}

void Input::SetMousePixelScale(float scale) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(scale > 0.0f)) {
    Log::Warning("Ignored mouse pixel scale " + std::to_string(scale) + ": it must be positive");
    return;
  }
  mousePixelScale_ = scale;
}

// Ageing has to come before the queue is applied; the other way round, a touch that began now
// would turn Stationary before anyone saw it begin.
void Input::BeginFrame(Engine& /*engine*/) {
  // Last frame's lifted and cancelled touches were reported once; the rest rest until moved.
  std::erase_if(contacts_, [](const Contact& c) { return !IsDown(c.touch.phase); });
  for (Contact& c : contacts_) {
    c.touch.phase = TouchPhase::Stationary;
  }
  keysDown_.clear();

  // Events that must wait go back into the queue, ahead of anything that arrives later.
  std::vector<InputEvent> events = std::exchange(queue_, {});
  // Pointers with an event held back this frame; their later events are held back untried. Down,
  // up, down in one batch shows Began now, Ended in the next frame and the second Began in the one
  // after.
  std::vector<PointerSource> waiting;
  for (InputEvent& event : events) {
    if (IsPointerEvent(event.type)) {
      const bool alreadyWaiting =
          std::find(waiting.begin(), waiting.end(), event.pointer) != waiting.end();
      if (alreadyWaiting || !ApplyPointerEvent(event)) {
        if (!alreadyWaiting) {
          waiting.push_back(event.pointer);
        }
        queue_.push_back(std::move(event));
      }
      continue;
    }
    switch (event.type) {
      case InputEvent::Type::CancelAllPointers:
        ApplyCancelAll(waiting);
        break;
      case InputEvent::Type::KeyDown:
        ApplyKeyDown(event);
        break;
      case InputEvent::Type::Text:
        ApplyText(event);
        break;
      default:
        break;
    }
  }
}

// True means the event is finished with, which includes events dropped because they match no live
// touch. False leaves the contact unchanged, so the same event can be tried again next frame.
bool Input::ApplyPointerEvent(const InputEvent& event) {
  Contact* contact = FindContact(event.pointer);
  switch (event.type) {
    case InputEvent::Type::PointerDown:
      if (contact == nullptr) {
        // Without a position there is nowhere to place a new touch, so the event is dropped.
        if (!event.position) {
          return true;
        }
        contacts_.push_back(Contact{event.pointer, Touch{AllocateFingerId(event.pointer),
                                                         *event.position, TouchPhase::Began}});
        return true;
      }
      // The same finger lifted this frame: its new touch starts next frame.
      if (!IsDown(contact->touch.phase)) {
        return false;
      }
      // A second down without an up in between: the finger is still the same touch.
      [[fallthrough]];
    case InputEvent::Type::PointerMove:
      // A pointer that is not down has no touch to move, so hovering reports nothing.
      if (contact == nullptr || !IsDown(contact->touch.phase) || !event.position) {
        return true;
      }
      // A touch that began this frame shows where it went down; the move shows next frame.
      if (contact->touch.phase == TouchPhase::Began) {
        // A move to the same spot has nothing left to show, so it counts as done and does not hold
        // up the events behind it.
        return contact->touch.position == *event.position;
      }
      // Several moves in one frame collapse into the last: a resting touch moved to x = 12 and
      // then x = 15 is reported once, as Moved at 15.
      if (contact->touch.position != *event.position) {
        contact->touch.position = *event.position;
        if (contact->touch.phase == TouchPhase::Stationary) {
          contact->touch.phase = TouchPhase::Moved;
        }
      }
      return true;
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerCancel:
      if (contact == nullptr || !IsDown(contact->touch.phase)) {
        return true;
      }
      // A touch that began this frame is reported as begun first; its end follows next frame.
      if (contact->touch.phase == TouchPhase::Began) {
        return false;
      }
      if (event.position) {
        contact->touch.position = *event.position;
      }
      contact->touch.phase =
          event.type == InputEvent::Type::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    default:
      return true;
  }
}

// Touches already shown as begun in an earlier frame are cancelled at once. The others get a
// queued cancel, so their Began is still seen for one frame.
void Input::ApplyCancelAll(std::vector<PointerSource>& waiting) {
  // Pointers with events waiting get their cancel after them, so none stays down.
  for (const PointerSource& source : waiting) {
    InputEvent cancel;
    cancel.type = InputEvent::Type::PointerCancel;
    cancel.pointer = source;
    queue_.push_back(cancel);
  }
  for (Contact& c : contacts_) {
    if (std::find(waiting.begin(), waiting.end(), c.source) != waiting.end()) {
      continue;
    }
    if (c.touch.phase == TouchPhase::Began) {
      InputEvent cancel;
      cancel.type = InputEvent::Type::PointerCancel;
      cancel.pointer = c.source;
      queue_.push_back(cancel);
      // This is BeginFrame's own list, so a later down of the same pointer in this batch lines up
      // behind the cancel.
      waiting.push_back(c.source);
    } else if (IsDown(c.touch.phase)) {
      c.touch.phase = TouchPhase::Canceled;
    }
  }
}

void Input::ApplyKeyDown(const InputEvent& event) {
  // Auto-repeat is kept out of the pressed keys but not out of the edits below, so holding
  // Backspace goes on deleting.
  if (!event.repeat && !GetKeyDown(event.key)) {
    keysDown_.push_back(event.key);
  }
  if (!textInputActive_) {
    return;
  }
  if (event.key == KeyCode::Backspace) {
    text_.push_back(TextInputEvent{TextInputEvent::Kind::Backspace, {}});
  } else if (event.key == KeyCode::Return) {
    text_.push_back(TextInputEvent{TextInputEvent::Kind::Enter, {}});
  }
}

void Input::ApplyText(const InputEvent& event) {
  if (!textInputActive_ || event.text.empty()) {
    return;
  }
  if (!IsValidUtf8(event.text)) {
    Log::Warning("Dropped text input that is not valid UTF-8 (" +
                 std::to_string(event.text.size()) + " bytes)");
    return;
  }
  text_.push_back(TextInputEvent{TextInputEvent::Kind::Text, event.text});
}

Input::Contact* Input::FindContact(const PointerSource& source) {
  for (Contact& c : contacts_) {
    if (c.source == source) {
      return &c;
    }
  }
  return nullptr;
}

int Input::AllocateFingerId(const PointerSource& source) const {
  // A touch that ended this frame still occupies its id, because its contact is removed only at
  // the next BeginFrame.
  const auto inUse = [&](int id) {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [id](const Contact& c) { return c.touch.fingerId == id; });
  };
  // Injected pointers ask for their own number; the mouse and real fingers for the lowest.
  const std::int64_t wanted = source.kind == PointerSource::Kind::Injected ? source.id : 0;
  // The range check comes before the cast, so a large 64-bit id is not cut down to a wrong int.
  // With ids 0 and 2 in use, injected pointer 2 fails here and the search below gives it 1.
  if (wanted >= 0 && wanted <= 1'000'000 && !inUse(static_cast<int>(wanted))) {
    return static_cast<int>(wanted);
  }
  int id = 0;
  while (inUse(id)) {
    ++id;
  }
  return id;
}

}  // namespace engine
