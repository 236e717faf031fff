/*
 * Builds the title screen as a tree of UI objects and turns presses on its buttons into menu
 * changes or the start event. Build stores pointers to the parts that change later, wires the
 * buttons except the gacha's, and leaves the preference store, the start event and the menu ids
 * for the caller to set. Init then puts the settings panel and sound switch in their first state,
 * and OpenMenu refreshes the gold on each opening. The linked parts are null-checked before use,
 * so a partly wired menu still runs.
 */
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
#include "game/core/GameUtil.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/SoundButton.h"
#include "game/ui/localization/StringExtension.h"
#include "game/ui/localization/UILocalization.h"

namespace game {

using engine::Color;
using engine::UiImage;
using engine::Vector2;

void StartMenu::Init() {
  Menu::Init();
  if (settingBg != nullptr) {
    // Build leaves the panel active, so without this it would already be open on the title screen.
    settingBg->SetActive(false);
  }
  if (soundButton != nullptr) {
    soundButton->Init();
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
  // One reading of gold serves both the counter and the badge, so the two agree.
  const std::int64_t gold = playerPrefSO->userModel().gold;
  if (goldText != nullptr) {
    goldText->SetText(GameUtil::FormatDouble(static_cast<double>(gold)));
  }
  // The limit itself counts as affordable: 5000 gold shows the badge, 4999 hides it.
  if (gachaNotificationIcon != nullptr) {
    gachaNotificationIcon->SetActive(gold >= GACHA_GOLD);
  }
}

void StartMenu::OnStartButtonClick() {
  // Closing comes first, so the listeners of the start event run after CloseMenu has returned.
  CloseMenu();
  if (gameStartEvent != nullptr) {
    gameStartEvent->Raise();
  }
}

void StartMenu::OnSettingButtonClick() {
  if (settingBg != nullptr) {
    // Flips the panel's own active flag, so the same button both opens and closes it.
    settingBg->SetActive(!settingBg->activeSelf());
  }
}

void StartMenu::OnLevelButtonClick() {
  OpenAnotherMenu(levelMenuID);
}

void StartMenu::OnLanguageButtonClick() {
  OpenAnotherMenu(settingsMenuID);
}

void StartMenu::OnGachaButtonClick() {
  OpenAnotherMenu(gachaMenuID);
}

void StartMenu::OnAccountButtonClick() {
  OpenAnotherMenu(accountMenuID);
}

StartMenu& StartMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  StartMenu& menu = MenuArt::CreateMenu<StartMenu>("StartMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  // A clear cover: a tap anywhere on the title screen stays off the play field behind it.
  engine::UiBuilder::CreateImage("TouchCover", root, nullptr, Color{0, 0, 0, 0})
      .rectTransform()
      ->StretchToParent();

  art.Icon("Logo", root, art.logo, {0.5f, 1}, {0, -640}, 900);

  // The gold counter at the top left.
  UiImage& goldPanel = art.Panel("GoldPanel", root, art.panelInner, {0, 1}, {230, -110}, {380, 110},
                                 Color::FromHex(0x1d3557, 0.55f));
  goldPanel.SetRaycastTarget(false);
  art.Icon("CoinIcon", goldPanel.transform(), art.iconCoin, {0, 0.5f}, {55, 0}, 90);
  // The "0" stands until the first UpdatePlayerInfo writes the stored amount.
  menu.goldText = &art.Text("GoldText", goldPanel.transform(), "0", 52, {0.5f, 0.5f}, {45, 0},
                            {260, 90}, MenuArt::GOLD);

  // The gacha beside the gold; a badge on it when a spin is affordable.
  engine::Button& gacha =
      art.RoundButton("GachaButton", root, art.iconGacha, {0, 1}, {520, -110}, 150);
  menu.gachaButton = &gacha;
  UiImage& hint =
      art.Icon("GachaNotificationIcon", gacha.transform(), art.badge, {1, 1}, {-14, -14}, 56);
  menu.gachaNotificationIcon = &hint.gameObject();

  engine::Button& settings =
      art.RoundButton("SettingButton", root, art.iconSettings, {1, 1}, {-110, -110}, 150);
  // menu is itself a reference to the component, so the captured name stays good after Build
  // returns. The button hangs below the menu's own object.
  settings.onClick.Add([&menu] { menu.OnSettingButtonClick(); });

  // The settings panel drops from the settings button: the sound switch, the language choice and
  // the account.
  UiImage& settingBg = art.Panel("SettingBg", root, art.panel, {1, 1}, {-120, -530}, {210, 600});
  menu.soundButton = &SoundButton::Build(settingBg.transform(),
                                         {art.buttonRound, art.iconSoundOn, art.iconSoundOff}, 150);
  // SoundButton::Build puts the switch at its parent's centre, where the language button goes, so
  // it is moved up. The switch at -115 from the top and the account button at 115 from the bottom
  // then mirror each other.
  MenuArt::Place(*menu.soundButton->gameObject().GetComponent<engine::RectTransform>(), {0.5f, 1},
                 {0, -115}, {150, 150});
  engine::Button& language = art.RoundButton("LanguageButton", settingBg.transform(),
                                             art.iconLanguage, {0.5f, 0.5f}, {0, 0}, 150);
  language.onClick.Add([&menu] { menu.OnLanguageButtonClick(); });
  engine::Button& account = art.RoundButton("AccountButton", settingBg.transform(), art.iconAccount,
                                            {0.5f, 0}, {0, 115}, 150);
  account.onClick.Add([&menu] { menu.OnAccountButtonClick(); });
  menu.settingBg = &settingBg.gameObject();

  engine::Button& start = art.Button("StartButton", root, art.buttonPrimary, "", art.iconPlay,
                                     {0.5f, 0}, {0, 470}, {640, 200}, 72);
  start.onClick.Add([&menu] { menu.OnStartButtonClick(); });
  // "Start" is the localization key. The button is built with an empty caption because the
  // attached localization supplies the text.
  UILocalization::Attach(MenuArt::Caption(start), "Start");

  engine::Button& levels = art.Button("LevelButton", root, art.buttonSecondary, "", art.iconLevels,
                                      {0.5f, 0}, {0, 240}, {480, 150}, 56);
  levels.onClick.Add([&menu] { menu.OnLevelButtonClick(); });
  UILocalization::Attach(MenuArt::Caption(levels), "Levels");
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
