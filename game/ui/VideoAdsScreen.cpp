/*
 * Supplies the ad overlay with two callbacks, one that builds the panel on a given canvas and one
 * that words the countdown. Nothing is drawn when Look is called: art, scale and language are read
 * each time build runs, so a language changed in between shows in the next panel.
 */
#include "game/ui/VideoAdsScreen.h"

#include <string>

#include "engine/app/Engine.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/MenuArt.h"
#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/StringExtension.h"

namespace game {
namespace {

using engine::Color;

// Matches by prefix, so "ZH" and a longer code starting with it both count. With no localization
// service the answer is false.
bool ChineseNow() {
  const LocalizationService* service = LocalizationService::Instance();
  return service != nullptr && service->Localization().starts_with("ZH");
}

}  // namespace

engine::AdOverlay::Look VideoAdsScreen::Look(engine::UiSprites& sprites,
                                             const engine::FontRegistry& fonts) {
  engine::AdOverlay::Look look;
  look.build = [&sprites, &fonts](engine::Transform& canvas) {
    const engine::Canvas* root = canvas.gameObject().GetComponent<engine::Canvas>();
    // Fonts and sprites are loaded for the canvas's scale on the current screen; an object without
    // a Canvas gets 1.
    const float scale = root != nullptr ? root->ScaleFor(root->engine().screen()) : 1.0f;
    const MenuArt art = MenuArt::Load(sprites, fonts, scale, ChineseNow());
    engine::AdOverlay::Parts parts;
    engine::UiImage& panel =
        art.Panel("AdPanel", canvas, art.panel, {0.5f, 0.5f}, {0, 0}, {860, 1160});
    engine::Transform& p = panel.transform();
    art.Text("AdTitle", p, StringExtension::Translate("Rewarded Video"), 80, {0.5f, 1}, {0, -130},
             {780, 120});
    engine::UiImage& ringBack =
        art.Icon("AdRingBack", p, art.countdownRing, {0.5f, 0.5f}, {0, 90}, 380);
    ringBack.SetColor(Color::FromHex(0xd5dbe8));
    // A child of the grey ring with the same sprite and size, so the orange fill covers its track
    // exactly.
    engine::UiImage& ring =
        art.Icon("AdProgress", ringBack.transform(), art.countdownRing, {0.5f, 0.5f}, {0, 0}, 380);
    ring.SetColor(Color::FromHex(0xff9f1c));
    ring.SetType(engine::UiImage::Type::Filled);
    ring.SetFillMethod(engine::UiImage::FillMethod::Radial360);
    art.Icon("AdVideoIcon", ringBack.transform(), art.iconVideo, {0.5f, 0.5f}, {0, 0}, 180)
        .SetColor(Color::FromHex(0xff9f1c));
    parts.progress = &ring;
    parts.countdown =
        &art.Text("AdCountdown", p, "", 60, {0.5f, 0}, {0, 330}, {780, 100}, MenuArt::INK);
    // Skip and close share one position and size, so they overlap if both are visible.
    parts.skip =
        &art.Button("AdSkipButton", p, art.buttonSecondary, StringExtension::Translate("Skip"),
                    nullptr, {0.5f, 0}, {0, 150}, {480, 160}, 60);
    parts.close =
        &art.Button("AdCloseButton", p, art.buttonPrimary, StringExtension::Translate("Close"),
                    art.iconCheck, {0.5f, 0}, {0, 150}, {480, 160}, 60);
    return parts;
  };
  look.countdownText = [](int secondsLeft) {
    // Zero and below read as earned; 3 puts "3" in place of {0} in the translated text.
    if (secondsLeft <= 0) {
      return StringExtension::Translate("Reward Earned");
    }
    return StringExtension::Format(StringExtension::Translate("Reward In {0}"), secondsLeft);
  };
  return look;
}

}  // namespace game
