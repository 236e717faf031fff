/*
 * Shows a prompt with a yes and a no button and stores that the player should not be asked again.
 * Build makes the widgets, ties the clicks to the two handlers and fills the captions through
 * UpdateLocalization. Both handlers call StopAsking before CloseMenu; yes tries the store page in
 * between. Build does not set playerPrefSO, which has to be assigned before a click for the answer
 * to be kept.
 */
#include "game/ui/AskReviewMenu.h"

#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/StartMenu.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

using engine::Color;

void AskReviewMenu::StopAsking() {
  if (playerPrefSO != nullptr) {
    playerPrefSO->SetCanAskToReview(false);
  } else {
    engine::Log::Warning("Review prompt without a preference store");
  }
}

void AskReviewMenu::OnYesClick() {
  StopAsking();
  // A missing device costs only the store page: StopAsking has already run, and the menu still
  // closes below.
  if (engine::Device* device = engine().Find<engine::Device>()) {
    device->OpenURL(std::string(STORE_ADDRESS) + device->packageId());
  } else {
    engine::Log::Warning("No device to open the store page");
  }
  CloseMenu();
}

void AskReviewMenu::OnNoClick() {
  StopAsking();
  CloseMenu();
}

void AskReviewMenu::UpdateLocalization() {
  // The English text doubles as the translation key. The labels are null until Build sets them,
  // hence the check in the loop.
  const std::pair<engine::UiText*, const char*> texts[] = {{titleText, "Enjoying Skyleap?"},
                                                           {messageText, "Review Request"},
                                                           {yesText, "Rate Us"},
                                                           {noText, "No Thanks"}};
  for (const auto& [label, key] : texts) {
    if (label != nullptr) {
      label->SetText(StringExtension::Translate(key));
    }
  }
}

AskReviewMenu& AskReviewMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  AskReviewMenu& menu = MenuArt::CreateMenu<AskReviewMenu>("AskReviewMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, Color::FromHex(0x0b1020, 0.6f));
  veil.rectTransform()->StretchToParent();
  engine::UiImage& panel = art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, {0, 60}, {820, 880});
  engine::Transform& p = panel.transform();
  for (int i = 0; i < 5; ++i) {
    // Centres the five stars on the panel: i = 0 gives (0 - 2) * 120 = -240, i = 2 gives 0 and i =
    // 4 gives 240.
    art.Icon("Star " + std::to_string(i + 1), p, art.iconStar, {0.5f, 1},
             {(static_cast<float>(i) - 2.0f) * 120.0f, -110}, 110);
  }
  menu.titleText =
      &art.Text("TitleText", p, "", 68, {0.5f, 1}, {0, -240}, {740, 100}, Color::FromHex(0x2a9d8f));
  menu.messageText =
      &art.Text("MessageText", p, "", 44, {0.5f, 1}, {0, -370}, {700, 150}, MenuArt::INK, false);
  menu.messageText->SetWrap(true);
  engine::Button& yes = art.Button("ReviewYesButton", p, art.buttonPrimary, "", art.iconStar,
                                   {0.5f, 0}, {0, 285}, {560, 160}, 56);
  yes.onClick.Add([&menu] { menu.OnYesClick(); });
  engine::Button& no = art.Button("ReviewNoButton", p, art.buttonSecondary, "", nullptr, {0.5f, 0},
                                  {0, 125}, {420, 110}, 44);
  no.onClick.Add([&menu] { menu.OnNoClick(); });
  // Relies on the button's first child being the one that holds its text; with another child order
  // the caption would not be found here.
  auto caption = [](engine::Button& b) {
    return b.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>();
  };
  menu.yesText = caption(yes);
  menu.noText = caption(no);
  // The back key dismisses the prompt without an answer; it comes again next time.
  menu.canCloseWithAndroidBackButton = true;
  // Title, message and captions were created empty, so this call gives them their first text.
  menu.UpdateLocalization();
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
