/*
 * Ties one text key to one label for as long as the component lives. Start() runs Initialize()
 * before Localize(), because Localize() writes through the text object that Initialize() creates.
 * A change of language comes back through the service's event to the virtual Localize(), so a
 * derived class's own version runs too.
 */
#include "game/ui/localization/UILocalization.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"
#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

UILocalization& UILocalization::Attach(engine::UiText& label, std::string key) {
  // Writes to the label directly, since the new component writes nothing until it has a text
  // object. The key is translated before it is moved into Key below.
  label.SetText(StringExtension::ParceNewLine(StringExtension::Translate(key)));
  auto& localization = label.gameObject().AddComponent<UILocalization>();
  localization.Key = std::move(key);
  return localization;
}

void UILocalization::Start() {
  Initialize();
  Localize();
}

void UILocalization::Initialize() {
  // Without a service the flag stays false, so a later call can still subscribe.
  if (!subscribed_) {
    if (LocalizationService* service = LocalizationService::Instance()) {
      service->OnChangeLocalization.Add(this, &UILocalization::OnChangeLocalization);
      subscribed_ = true;
    }
  }
  InitializeTextObject();
}

void UILocalization::OnChangeLocalization() {
  Localize();
}

void UILocalization::Localize() {
  if (!LocalizationService::IsLive() || _textObject == nullptr) {
    return;
  }
  LocalizationService* service = LocalizationService::Instance();
  if (service == nullptr) {
    return;
  }
  _textObject->SetText(StringExtension::ParceNewLine(service->GetTextByKey(Key)));
}

void UILocalization::SetTextValue(const std::string& text) {
  if (_textObject != nullptr) {
    _textObject->SetText(ParceText(text));
  }
}

std::string UILocalization::ParceText(const std::string& text) {
  return StringExtension::ParceNewLine(text);
}

TextType UILocalization::InitializeTextObject() {
  if (_textObject == nullptr) {
    _textObject = std::make_unique<TextObject>(gameObject());
  }
  return _textObject->textType();
}

TextType UILocalization::GetTextType() const {
  return _textObject != nullptr ? _textObject->textType() : TextType::None;
}

void UILocalization::OnDestroy() {
  if (_textObject != nullptr) {
    _textObject->Delete();
    _textObject.reset();
  }
  // The event holds a pointer to this component, so the entry has to go before the component does.
  if (subscribed_ && LocalizationService::IsLive()) {
    if (LocalizationService* service = LocalizationService::Instance()) {
      service->OnChangeLocalization.RemoveTarget(this);
    }
  }
  subscribed_ = false;
}

}  // namespace game
