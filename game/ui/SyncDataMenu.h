#pragma once

#include <string>
#include <string_view>

#include "game/ui/Menu.h"

namespace engine {
class Transform;
class UiText;
}  // namespace engine

namespace protocol {
struct UserModel;
}

namespace game {

class BoolGameEvent;
class GameEvent;
class GameStateSO;
class PlayerPrefSO;
struct MenuArt;

// The choice between two copies of the record, the device's and the server's, shown side by
// side with their gold, highest stage and last save. Either choice ends with the chosen record,
// carrying the local save id, sent to the server in the foreground; until then the server
// client sends nothing. The back key keeps the local record.
class SyncDataMenu : public Menu {
 public:
  using Menu::OpenMenu;

  engine::UiText* localGoldText = nullptr;
  engine::UiText* localUnlockedStageText = nullptr;
  engine::UiText* localUpdatedAtText = nullptr;
  engine::UiText* serverGoldText = nullptr;
  engine::UiText* serverUnlockedStageText = nullptr;
  engine::UiText* serverUpdatedAtText = nullptr;
  GameStateSO* gameStateSO = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  BoolGameEvent* networkSaveMeEvent = nullptr;
  // Lays out the stage of an adopted record while no run is on.
  GameEvent* gamePendingEvent = nullptr;

  void OpenMenu() override;
  // Closes, ends the pending choice and asks for a foreground save of the local record.
  void CloseMenu() override;
  void OnUseLocalDataClick();
  void OnUseServerDataClick();
  // The server client's save-success channel, heard only while the menu is open.
  void OnNetworkSaveMeSuccess();

  // updated_at as "dd MMMM yyyy h:mm tt" in the device's time (English month names, AM/PM); a
  // text without a zone is UTC; "-" when it does not read.
  static std::string FormatSavedAt(std::string_view updatedAt);

  // Builds the menu under canvas (hidden until opened): the two columns' labels
  // "LocalGoldText", "LocalUnlockedStageText", "LocalUpdatedAtText" and their "Server…" twins,
  // and the buttons "UseLocalDataButton" and "UseServerDataButton".
  static SyncDataMenu& Build(engine::Transform& canvas, const MenuArt& art);

 private:
  static void Fill(const protocol::UserModel& record, engine::UiText* gold, engine::UiText* stage,
                   engine::UiText* savedAt);
};

}  // namespace game
