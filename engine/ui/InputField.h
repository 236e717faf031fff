#pragma once

#include <string>
#include <string_view>

#include "engine/input/TextInputEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiText;

// A one-line text entry (phone number, PIN). A click focuses it: the UiSystem starts text input
// through Input, which opens the phone's keyboard, and feeds it the typed text; a press anywhere
// else, Enter, or the field going inactive ends the edit and closes the keyboard. Enter also
// runs onSubmit. Backspace removes the last character (one code point, whatever its bytes).
// Content types: Standard takes any text but control characters; DigitsOnly takes 0-9 only;
// Password shows every character as the mask; Pin is digits, masked. characterLimit counts
// characters (0: no limit). onValueChanged runs after every change of the text except by
// SetTextWithoutNotify. The field shows its text (or the mask) in its text component, the
// placeholder while it is empty, and a blinking caret after the text while it is focused.
class InputField : public Selectable {
 public:
  enum class ContentType { Standard, DigitsOnly, Password, Pin };

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onSubmit;

  ~InputField() override;

  const std::string& text() const { return text_; }
  // Filtered by the content type and cut to the limit.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  const std::string& maskCharacter() const { return mask_; }
  void SetMaskCharacter(std::string mask);

  UiText* textComponent() const;
  void SetTextComponent(UiText* text);
  UiText* placeholder() const;
  void SetPlaceholder(UiText* placeholder);

  bool isFocused() const;
  void Focus();
  void Blur();

  // One edit from the keyboard; the UiSystem calls it for the focused field.
  void ApplyInput(const TextInputEvent& event);
  // What the text component shows: the text, or one mask per character.
  std::string DisplayText() const;
  bool masked() const {
    return contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
  }

  void OnDisable() override;
  void DrawAfterChildren(UiDrawContext& context, const UiRect& rect) override;

 protected:
  void OnClick(const UiPointerEvent& event) override;

 private:
  friend class UiSystem;
  // The part of text this field accepts, within the room the limit leaves after `kept` chars.
  std::string Filter(std::string_view text, std::size_t kept) const;
  bool Replace(std::string next, bool notify);
  void RefreshDisplay();

  std::string text_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  std::string mask_ = "*";
  UiRef<UiText> textComponent_;
  UiRef<UiText> placeholder_;
  float focusTime_ = 0.0f;
};

}  // namespace engine
