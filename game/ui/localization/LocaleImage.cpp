/*
 * Chooses one of three sprites by the current language code and sets it on an image that is looked
 * up on demand and then kept in the public field.
 */
#include "game/ui/localization/LocaleImage.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/ui/localization/LocalizationService.h"

namespace game {

void LocaleImage::UpdateLocalization() {
  if (image == nullptr) {
    image = gameObject().GetComponent<engine::UiImage>();
    if (image == nullptr) {
      return;
    }
  }
  // Without a live service the default code "EN" applies, so the English sprite is shown.
  const LocalizationService* service = LocalizationService::Instance();
  const std::string code = service != nullptr
                               ? service->Localization()
                               : std::string(LocalizationService::DefaultLocalizationName);
  if (code == "EN") {
    image->SetSprite(enSprite);
  } else if (code == "ZH_TW") {
    image->SetSprite(zhTWSprite);
  } else {
    image->SetSprite(zhCNSprite);
  }
}

}  // namespace game
