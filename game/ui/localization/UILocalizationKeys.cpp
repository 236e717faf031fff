/*
 * Fills a format with the translated texts of several keys and shows the result on the label. The
 * base class does the subscribing, so a change of language reaches the Localize() here.
 */
#include "game/ui/localization/UILocalizationKeys.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

void UILocalizationKeys::Initialize() {
  UILocalization::Initialize();
}

void UILocalizationKeys::Localize() {
  if (!LocalizationService::IsLive() || _textObject == nullptr) {
    return;
  }
  LocalizationService* service = LocalizationService::Instance();
  if (service == nullptr) {
    return;
  }
  std::vector<std::string> texts;
  texts.reserve(Keys.size());
  for (const std::string& key : Keys) {
    texts.push_back(service->GetTextByKey(key));
  }
  // Key goes in as the format itself and is not looked up. Line breaks are converted after the
  // filling, so they work in the format and in the filled texts alike.
  const std::string formatted = StringExtension::Format(Key, std::span<const std::string>(texts));
  _textObject->SetText(StringExtension::ParceNewLine(formatted));
}

std::vector<std::string> UILocalizationKeys::GetParceKeys() const {
  std::vector<std::string> found;
  // Adding 2 to i, not subtracting it from the unsigned size, keeps keys shorter than three
  // characters from wrapping round. "{1} of {0}, {1}" gives "{1}", "{0}"; "{10}" does not match.
  for (std::size_t i = 0; i + 2 < Key.size(); ++i) {
    if (Key[i] == '{' && std::isdigit(static_cast<unsigned char>(Key[i + 1])) &&
        Key[i + 2] == '}') {
      std::string placeholder = Key.substr(i, 3);
      if (std::find(found.begin(), found.end(), placeholder) == found.end()) {
        found.push_back(std::move(placeholder));
      }
    }
  }
  return found;
}

void UILocalizationKeys::CreateLocalKeys() {
  Keys.resize(GetParceKeys().size());
}

}  // namespace game
