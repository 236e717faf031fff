/*
 * Shows the device's record beside the server's and carries out the player's choice between them.
 * OpenMenu fills one column from the preference store and the other from the server record held in
 * the game state. Choosing the server copy first writes it into the store, while choosing the
 * device leaves the store alone; both then go through CloseMenu, which ends the pending choice and
 * asks for a save. That order matters, because the save is meant to send whatever the store holds
 * by then.
 */
#include "game/ui/SyncDataMenu.h"

#include <array>
#include <chrono>
#include <cstdio>

#include <time.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/GameEvent.h"
#include "game/core/GameUtil.h"
#include "game/data/IsoDateTime.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/ui/MenuArt.h"
#include "game/ui/localization/UILocalization.h"
#include "protocol/UserModel.h"

namespace game {

void SyncDataMenu::OpenMenu() {
  Menu::OpenMenu();
  if (playerPrefSO != nullptr) {
    Fill(playerPrefSO->userModel(), localGoldText, localUnlockedStageText, localUpdatedAtText);
  }
  // Without a server record that column keeps its earlier texts, which after Build are "0", "1"
  // and "-". The device's column is filled either way.
  if (gameStateSO != nullptr && gameStateSO->tempServerUserModel) {
    Fill(*gameStateSO->tempServerUserModel, serverGoldText, serverUnlockedStageText,
         serverUpdatedAtText);
  } else {
    engine::Log::Warning("SyncDataMenu: no server record to show");
  }
}

void SyncDataMenu::Fill(const protocol::UserModel& record, engine::UiText* gold,
                        engine::UiText* stage, engine::UiText* savedAt) {
  if (gold != nullptr) {
    gold->SetText(GameUtil::FormatDouble(static_cast<double>(record.gold)));
  }
  if (stage != nullptr) {
    // Stages are stored from 0 and shown from 1, so a stored 0 reads "1". The value is widened
    // before the addition so that the largest int cannot overflow.
    stage->SetText(std::to_string(static_cast<long long>(record.unlocked_stage) + 1));
  }
  if (savedAt != nullptr) {
    savedAt->SetText(FormatSavedAt(record.updated_at));
  }
}

std::string SyncDataMenu::FormatSavedAt(std::string_view updatedAt) {
  const auto instant = IsoDateTime::Parse(updatedAt, IsoDateTime::Unzoned::Utc);
  if (!instant) {
    return "-";
  }
  const std::time_t seconds = std::chrono::system_clock::to_time_t(*instant);
  std::tm local{};
  // localtime_r writes into the caller's own struct rather than a shared one. It returns null when
  // the year does not fit, and the label then shows the same "-" as an unreadable text.
  if (localtime_r(&seconds, &local) == nullptr) {
    return "-";
  }
  // A fixed table keeps the names English whatever the C locale is, which strftime's month names
  // would not. tm_mon runs from 0 to 11 and so indexes it directly.
  static constexpr std::array<const char*, 12> MONTHS = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  // Turns the 24-hour clock into 12 hours, with 12 in place of 0: hour 0 gives 12 AM, 12 gives 12
  // PM, 13 gives 1 PM and 23 gives 11 PM.
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  // The longest result has 33 characters, counting nine for "September" and eleven for an extreme
  // signed year, so 64 leaves room for the terminator.
  char text[64];
  std::snprintf(text, sizeof text, "%02d %s %d %d:%02d %s", local.tm_mday,
                MONTHS[static_cast<std::size_t>(local.tm_mon)], local.tm_year + 1900, hour,
                local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
  return text;
}

void SyncDataMenu::CloseMenu() {
  Menu::CloseMenu();
  if (gameStateSO != nullptr) {
    // Cleared before the save is raised: the server client sends nothing while a choice is
    // pending, so in the reverse order the request could be held back.
    gameStateSO->isSyncChoicePending = false;
  }
  if (networkSaveMeEvent != nullptr) {
    networkSaveMeEvent->Raise(false);
  }
}

void SyncDataMenu::OnUseLocalDataClick() {
  CloseMenu();
}

void SyncDataMenu::OnUseServerDataClick() {
  // The record is checked again at the press, since the menu also opens without one.
  if (playerPrefSO != nullptr && gameStateSO != nullptr && gameStateSO->tempServerUserModel) {
    playerPrefSO->InitUserWithServerData(*gameStateSO->tempServerUserModel);
    // Only a game still waiting to start moves to the adopted stage; in another state the current
    // stage is left as it is.
    if (gameStateSO->currentGameState == GameState::Pending) {
      const int unlocked = playerPrefSO->userModel().unlocked_stage;
      // The index is checked before use, and one that fails falls back to the first stage. A valid
      // 7 makes currentStage 7, which the column showed as 8. It must be set before
      // gamePendingEvent, whose listeners lay out that stage.
      gameStateSO->currentStage =
          LevelCollectionSO::CheckStage(unlocked, "the server's record") ? unlocked : 0;
      // Laid out before the save's blocker opens, so the blocker stays on top.
      if (gamePendingEvent != nullptr) {
        gamePendingEvent->Raise();
      }
    }
  } else {
    engine::Log::Error("SyncDataMenu: no server record to keep; the local one stays");
  }
  // Runs after a missing record too, so the choice still ends and the local record is the one to
  // be saved.
  CloseMenu();
}

void SyncDataMenu::OnNetworkSaveMeSuccess() {
  CloseMenu();
}

namespace {

using engine::Color;
using engine::UiImage;

constexpr Color DEVICE_TINT = Color::FromHex(0x3d7bd9);
constexpr Color SERVER_TINT = Color::FromHex(0x2a9d8f);

// Hands the three labels that change from Card to Build. The pointers do not own them; the labels
// belong to the card's object tree.
struct Column {
  engine::UiText* gold;
  engine::UiText* stage;
  engine::UiText* savedAt;
};

// One record's card: its title, then gold, highest stage and last save, each with a caption.
Column Card(const MenuArt& art, engine::Transform& parent, const std::string& prefix, float x,
            const char* titleKey, Color tint) {
  UiImage& card = art.Panel(prefix + "Card", parent, art.panelInner, {0.5f, 1}, {x, -670},
                            {390, 600}, Color::FromHex(0xeef2fa));
  card.SetRaycastTarget(false);
  engine::Transform& c = card.transform();
  UiImage& band =
      art.Panel(prefix + "Band", c, art.panelInner, {0.5f, 1}, {0, -55}, {390, 110}, tint);
  band.SetRaycastTarget(false);
  UILocalization::Attach(art.Text(prefix + "Title", band.transform(), "", 46, {0.5f, 0.5f}, {0, 0},
                                  {370, 100}, Color::White()),
                         titleKey);
  Column column{};
  art.Icon(prefix + "CoinIcon", c, art.iconCoin, {0, 1}, {70, -185}, 80);
  column.gold =
      &art.Text(prefix + "GoldText", c, "0", 54, {0.5f, 1}, {40, -185}, {280, 90}, MenuArt::INK);
  art.Icon(prefix + "StageIcon", c, art.iconLevels, {0, 1}, {70, -300}, 80).SetColor(tint);
  UILocalization::Attach(art.Text(prefix + "StageCaption", c, "", 34, {0.5f, 1}, {40, -270},
                                  {280, 50}, Color::FromHex(0x7a6248), false),
                         "Highest Stage");
  column.stage = &art.Text(prefix + "UnlockedStageText", c, "1", 54, {0.5f, 1}, {40, -320},
                           {280, 70}, MenuArt::INK);
  UILocalization::Attach(art.Text(prefix + "SavedCaption", c, "", 34, {0.5f, 1}, {0, -410},
                                  {360, 50}, Color::FromHex(0x7a6248), false),
                         "Last Saved");
  column.savedAt = &art.Text(prefix + "UpdatedAtText", c, "-", 38, {0.5f, 1}, {0, -490}, {360, 110},
                             MenuArt::INK, false);
  // The box is 360 units wide, so a long month name may need a second line.
  column.savedAt->SetWrap(true);
  return column;
}

}  // namespace

SyncDataMenu& SyncDataMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  SyncDataMenu& menu = MenuArt::CreateMenu<SyncDataMenu>("SyncDataMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, Color::FromHex(0x0b1020, 0.6f));
  veil.rectTransform()->StretchToParent();

  UiImage& panel = art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, {0, 0}, {940, 1300});
  engine::Transform& p = panel.transform();
  UILocalization::Attach(
      art.Text("Title", p, "", 62, {0.5f, 1}, {0, -105}, {860, 100}, Color::FromHex(0x3d7bd9)),
      "Choose Your Progress");
  engine::UiText& explain = art.Text("Explanation", p, "", 42, {0.5f, 1}, {0, -250}, {820, 140},
                                     Color::FromHex(0x5b6178), false);
  explain.SetWrap(true);
  UILocalization::Attach(explain, "Sync Data Description");

  // The prefix goes into each object's name, giving "LocalGoldText" and "ServerGoldText". The
  // cards stand 430 apart and are 390 wide, leaving a gap of 40; the buttons below repeat the same
  // offsets and width to line up with them.
  const Column local = Card(art, p, "Local", -215, "This Device", DEVICE_TINT);
  const Column server = Card(art, p, "Server", 215, "Server Copy", SERVER_TINT);
  menu.localGoldText = local.gold;
  menu.localUnlockedStageText = local.stage;
  menu.localUpdatedAtText = local.savedAt;
  menu.serverGoldText = server.gold;
  menu.serverUnlockedStageText = server.stage;
  menu.serverUpdatedAtText = server.savedAt;

  engine::Button& useLocal = art.Button("UseLocalDataButton", p, art.buttonPrimary, "", nullptr,
                                        {0.5f, 0}, {-215, 140}, {390, 160}, 46);
  UILocalization::Attach(MenuArt::Caption(useLocal), "Keep This Device");
  useLocal.onClick.Add([&menu] { menu.OnUseLocalDataClick(); });
  engine::Button& useServer = art.Button("UseServerDataButton", p, art.buttonSecondary, "", nullptr,
                                         {0.5f, 0}, {215, 140}, {390, 160}, 46);
  UILocalization::Attach(MenuArt::Caption(useServer), "Keep Server Copy");
  useServer.onClick.Add([&menu] { menu.OnUseServerDataClick(); });

  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
