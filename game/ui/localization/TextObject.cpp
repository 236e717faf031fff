/*
 * The constructor looks for the UI text component once, and the other methods go through that
 * pointer. Delete() clears the pointer but leaves the kind at UiText, so reads and writes check
 * both.
 */
#include "game/ui/localization/TextObject.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"

namespace game {

TextObject::TextObject(engine::GameObject& gameObject) {
  if (engine::UiText* text = gameObject.GetComponent<engine::UiText>()) {
    UiText = text;
    textType_ = TextType::UiText;
  }
}

std::string TextObject::Text() const {
  if (textType_ == TextType::UiText && UiText != nullptr) {
    return UiText->text();
  }
  return {};
}

void TextObject::SetText(std::string text) {
  if (textType_ == TextType::UiText && UiText != nullptr) {
    UiText->SetText(std::move(text));
  }
}

void TextObject::Delete() {
  LabelText = nullptr;
  UiText = nullptr;
  MeshText = nullptr;
}

}  // namespace game
