/*
 * Restyles one label for the script of the current language: each update reads the code afresh,
 * picks one of two fonts and, where one is set, a colour and outline.
 */
#include "game/ui/localization/LocaleText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiText.h"
#include "game/ui/localization/LocalizationService.h"

namespace game {

LocaleText& LocaleText::Attach(engine::UiText& label, const engine::FontRegistry& fonts) {
  // Read from the font the label has now, before an update replaces it; only the registry's bold
  // Latin font counts as bold.
  const bool bold = label.font() == fonts.Get(engine::FontRole::Latin, true);
  auto& locale = label.gameObject().AddComponent<LocaleText>();
  locale.label = &label;
  locale.englishFontAsset = fonts.Get(engine::FontRole::Latin, bold);
  locale.chineseFontAsset = fonts.Get(engine::FontRole::Chinese, bold);
  return locale;
}

void LocaleText::UpdateLocalization() {
  if (label == nullptr) {
    label = gameObject().GetComponent<engine::UiText>();
    if (label == nullptr) {
      return;
    }
  }
  const LocalizationService* service = LocalizationService::Instance();
  // Without a service the default name decides, even if the process-wide code was changed earlier.
  const std::string code = service != nullptr
                               ? service->Localization()
                               : std::string(LocalizationService::DefaultLocalizationName);
  const bool chinese = code == "ZH_CN" || code == "ZH_TW";
  label->SetFont(chinese ? chineseFontAsset : englishFontAsset);
  const std::optional<TextMaterial>& material =
      chinese ? chineseAtlasMaterial : englishAtlasMaterial;
  if (material) {
    material->ApplyTo(*label);
  }
}

}  // namespace game
