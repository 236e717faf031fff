/*
 * Every change of the text takes one path: Filter picks the acceptable characters, and Replace
 * stores the result, updates the two text components and, if asked, runs onValueChanged. The
 * setters filter the whole text again, while ApplyInput filters just what was typed. Focus lives
 * in the UiSystem, so isFocused, Focus and Blur go through it and do nothing without one.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Utf8.h"

namespace engine {

InputField::~InputField() = default;

void InputField::SetText(std::string_view text) {
  Replace(Filter(text, 0), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  Replace(Filter(text, 0), false);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Replace(Filter(text_, 0), true);
  // Replace returns early when the text is unchanged, yet the masking may differ: "1234" going
  // from Standard to Pin must now show as masks.
  RefreshDisplay();
}

void InputField::SetCharacterLimit(int limit) {
  // A negative limit becomes 0, which Filter reads as no limit.
  characterLimit_ = std::max(0, limit);
  Replace(Filter(text_, 0), true);
}

void InputField::SetMaskCharacter(std::string mask) {
  mask_ = mask.empty() ? std::string("*") : std::move(mask);
  RefreshDisplay();
}

UiText* InputField::textComponent() const {
  return textComponent_.get();
}

void InputField::SetTextComponent(UiText* text) {
  textComponent_ = text;
  RefreshDisplay();
}

UiText* InputField::placeholder() const {
  return placeholder_.get();
}

void InputField::SetPlaceholder(UiText* placeholder) {
  placeholder_ = placeholder;
  RefreshDisplay();
}

bool InputField::isFocused() const {
  const UiSystem* ui = uiSystem();
  return ui != nullptr && ui->focusedField() == this;
}

void InputField::Focus() {
  if (UiSystem* ui = uiSystem(); ui != nullptr && IsInteractableNow()) {
    ui->Focus(*this);
  }
}

void InputField::Blur() {
  if (UiSystem* ui = uiSystem(); ui != nullptr && ui->focusedField() == this) {
    ui->ClearFocus();
  }
}

void InputField::OnClick(const UiPointerEvent& /*event*/) {
  Focus();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  Blur();
}

std::string InputField::Filter(std::string_view text, std::size_t kept) const {
  const bool digits = contentType_ == ContentType::DigitsOnly || contentType_ == ContentType::Pin;
  // The min keeps the unsigned subtraction from wrapping: with a limit of 4 and 6 characters kept,
  // the room is 4 - 4 = 0. Without a limit the byte count serves, as it is at least the character
  // count.
  const std::size_t room = characterLimit_ > 0
                               ? static_cast<std::size_t>(characterLimit_) -
                                     std::min(kept, static_cast<std::size_t>(characterLimit_))
                               : text.size();
  std::string out;
  std::size_t taken = 0;
  std::size_t i = 0;
  while (i < text.size() && taken < room) {
    const std::size_t at = i;
    const char32_t c = Utf8::Next(text, i);
    const bool accept = digits ? (c >= U'0' && c <= U'9') : (c >= 0x20 && c != 0x7F);
    // Rejected characters use up no room: a DigitsOnly field with limit 4 and 3 kept turns "a56"
    // into "5".
    if (accept && c != U'\uFFFD') {
      out.append(text.substr(at, i - at));
      ++taken;
    }
  }
  return out;
}

// Equal text returns false with no refresh and no event, so a rejected keystroke goes unnoticed.
// Otherwise text and display are updated before listeners run.
bool InputField::Replace(std::string next, bool notify) {
  if (next == text_) {
    return false;
  }
  text_ = std::move(next);
  RefreshDisplay();
  if (notify) {
    onValueChanged.Invoke(text_);
  }
  return true;
}

void InputField::ApplyInput(const TextInputEvent& event) {
  switch (event.kind) {
    case TextInputEvent::Kind::Text:
      Replace(text_ + Filter(event.text, Utf8::Length(text_)), true);
      return;
    case TextInputEvent::Kind::Backspace: {
      // Edits a copy, because Replace compares against text_ and would see no change if it were
      // shortened in place.
      std::string next = text_;
      if (Utf8::PopBack(next)) {
        Replace(std::move(next), true);
      }
      return;
    }
    case TextInputEvent::Kind::Enter: {
      // A copy: a submit callback may change the text.
      const std::string submitted = text_;
      // Focus is given up first, so a submit callback that focuses a field keeps that focus.
      Blur();
      onSubmit.Invoke(submitted);
      return;
    }
  }
}

std::string InputField::DisplayText() const {
  if (!masked()) {
    return text_;
  }
  std::string shown;
  // Counts characters, not bytes: "é1" is three bytes in UTF-8 but shows two masks.
  for (std::size_t n = Utf8::Length(text_); n > 0; --n) {
    shown += mask_;
  }
  return shown;
}

void InputField::RefreshDisplay() {
  if (UiText* t = textComponent_.get()) {
    t->SetText(DisplayText());
  }
  if (UiText* p = placeholder_.get()) {
    p->SetEnabled(text_.empty());
  }
}

void InputField::DrawAfterChildren(UiDrawContext& context, const UiRect& /*rect*/) {
  UiText* t = textComponent_.get();
  if (t == nullptr || !isFocused()) {
    return;
  }
  // Half a second on, half a second off, starting on when the field is focused.
  if (std::fmod(context.time - focusTime_, 1.0f) >= 0.5f) {
    return;
  }
  // Four units wide, rounded to whole pixels and at least 2: scale 0.3 gives 1.2, rounds to 1 and
  // is raised to 2.
  const ScreenRect caret = t->caretRect(std::max(2.0f, std::round(4.0f * context.scale)));
  if (caret.height > 0.0f) {
    Color c = t->color();
    c.a = 1.0f;
    context.renderer.FillRect(caret, c);
  }
}

}  // namespace engine
