#include "game/ui/StartMenu.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/data/GameUtil.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

using engine::Color;
using engine::UiImage;
using engine::Vector2;

void StartMenu::Init() {
  Menu::Init();
  if (settingBg != nullptr) {
    settingBg->SetActive(false);
  }
}

void StartMenu::OpenMenu() {
  Menu::OpenMenu();
  UpdatePlayerInfo();
}

void StartMenu::UpdatePlayerInfo() {
  if (playerPrefSO == nullptr) {
    engine::Log::Warning("Start menu without a preference store");
    return;
  }
  const std::int64_t gold = playerPrefSO->userModel().gold;
  if (goldText != nullptr) {
    goldText->SetText(GameUtil::FormatDouble(static_cast<double>(gold)));
  }
  if (gachaNotificationIcon != nullptr) {
    gachaNotificationIcon->SetActive(gold >= GACHA_GOLD);
  }
}

void StartMenu::OnStartButtonClick() {
  CloseMenu();
  if (gameStartEvent != nullptr) {
    gameStartEvent->Raise();
  }
}

void StartMenu::OnSettingButtonClick() {
  if (settingBg != nullptr) {
    settingBg->SetActive(!settingBg->activeSelf());
  }
}

void StartMenu::OnLevelButtonClick() {
  OpenAnotherMenu(levelMenuID);
}

StartMenu& StartMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  StartMenu& menu = MenuArt::CreateMenu<StartMenu>("StartMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();

  art.Icon("Logo", root, art.logo, {0.5f, 1}, {0, -640}, 900);

  // The gold counter at the top left.
  UiImage& goldPanel = art.Panel("GoldPanel", root, art.panelInner, {0, 1}, {230, -110}, {380, 110},
                                 Color::FromHex(0x1d3557, 0.55f));
  goldPanel.SetRaycastTarget(false);
  art.Icon("CoinIcon", goldPanel.transform(), art.iconCoin, {0, 0.5f}, {55, 0}, 90);
  menu.goldText = &art.Text("GoldText", goldPanel.transform(), "0", 52, {0.5f, 0.5f}, {45, 0},
                            {260, 90}, MenuArt::GOLD);

  // The gacha hint: a small badge over the gacha icon next to the gold.
  UiImage& gacha = art.Icon("GachaNotificationIcon", root, art.iconGacha, {0, 1}, {500, -110}, 110);
  art.Icon("Badge", gacha.transform(), art.badge, {1, 1}, {-10, -10}, 44);
  menu.gachaNotificationIcon = &gacha.gameObject();

  engine::Button& settings =
      art.RoundButton("SettingButton", root, art.iconSettings, {1, 1}, {-110, -110}, 150);
  settings.onClick.Add([&menu] { menu.OnSettingButtonClick(); });

  UiImage& settingBg = art.Panel("SettingBg", root, art.panel, {1, 1}, {-170, -340}, {260, 260});
  engine::Button& sound = art.RoundButton("SoundButton", settingBg.transform(), art.iconSoundOn,
                                          {0.5f, 0.5f}, {0, 0}, 150);
  menu.soundButton = &sound.gameObject();
  menu.settingBg = &settingBg.gameObject();

  engine::Button& start = art.Button("StartButton", root, art.buttonPrimary, "", art.iconPlay,
                                     {0.5f, 0}, {0, 620}, {640, 200}, 72);
  start.onClick.Add([&menu] { menu.OnStartButtonClick(); });
  menu.localizedTexts.Add(start, "Start");

  engine::Button& levels = art.Button("LevelButton", root, art.buttonSecondary, "", art.iconLevels,
                                      {0.5f, 0}, {0, 380}, {480, 150}, 56);
  levels.onClick.Add([&menu] { menu.OnLevelButtonClick(); });
  menu.localizedTexts.Add(levels, "Levels");
  menu.gameObject().SetActive(false);
  return menu;
}

void StartMenu::UpdateLocalization() {
  localizedTexts.Refresh();
}

}  // namespace game
