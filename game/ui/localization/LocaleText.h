#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "game/ui/localization/TextMaterial.h"

namespace engine {
class Font;
class FontRegistry;
class UiText;
}  // namespace engine

namespace game {

// Gives a label the font of the current script: the Latin font for "EN" (and any code the game
// does not know), the Chinese font for "ZH_CN" and "ZH_TW". Runs when it becomes active; the
// scene also calls UpdateLocalization from the locale-changed channel (updateLocaleEvent).
class LocaleText : public engine::Component {
 public:
  // The label to restyle; its own scene object's label when not set.
  engine::UiText* label = nullptr;
  // A null font is the label's default Latin font. A material left empty keeps the label's
  // colour and outline.
  const engine::Font* englishFontAsset = nullptr;
  std::optional<TextMaterial> englishAtlasMaterial;
  const engine::Font* chineseFontAsset = nullptr;
  std::optional<TextMaterial> chineseAtlasMaterial;

  // Adds one to label's object with the registry's Latin and Chinese fonts, bold where label's
  // font is the bold Latin one.
  static LocaleText& Attach(engine::UiText& label, const engine::FontRegistry& fonts);

  void OnEnable() override { UpdateLocalization(); }
  void UpdateLocalization();
};

}  // namespace game
