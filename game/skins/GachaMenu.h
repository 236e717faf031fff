#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineHandle.h"
#include "game/ui/Menu.h"

namespace engine {
class Button;
class GameObject;
class Template;
class Transform;
class UiText;
}  // namespace engine

namespace game {

class AudioSO;
class AudioSOGameEvent;
class BoolGameEvent;
class DynamicPoolSO;
class GachaItem;
class GameEvent;
class PlayerPrefSO;
class PlayerSkin;
class SkinCollection;
class VideoAdsButton;
struct MenuArt;

// Where gold is spent. A spin costs GACHA_GOLD and wins a skin drawn at random from every skin:
// a new one is owned from then on, one already owned gives half the price back. The win is paid
// and saved at the press; an animation of six random highlights and then the won skin reveals
// it (GACHA_SPIN_WAIT_SECOND each), during which nothing in the menu takes a tap and the menu
// does not close. Every skin has a tile; an owned one is worn by tapping it. A watched video
// gives GACHA_VIDEO_GOLD. Every change of the record is saved on the device and sent to the
// server on networkSaveMeEvent.
class GachaMenu : public Menu {
 public:
  using Menu::OpenMenu;

  static constexpr int GACHA_GOLD = 5000;
  static constexpr int GACHA_VIDEO_GOLD = 2500;
  static constexpr float GACHA_SPIN_SECONDS = 2.4f;
  static constexpr float GACHA_SPIN_WAIT_SECOND = 0.4f;
  // What a spin that wins an owned skin costs.
  static constexpr int GACHA_OWNED_GOLD = GACHA_GOLD - GACHA_VIDEO_GOLD;
  // The tiles the pool makes at most.
  static constexpr int MAX_TILES = 100;

  // One body part of the preview character, in draw order: its category, its size, pivot (0..1
  // from the bottom-left) and the pivot's place from the character's origin, in world units.
  struct PreviewPart {
    std::string category;
    engine::Vector2 size;
    engine::Vector2 pivot;
    engine::Vector2 offset;
  };

  // Builds a tile under the holder; the scene's recipe.
  const engine::Template* gachaItemPrefab = nullptr;
  engine::Transform* gachaItemHolder = nullptr;
  engine::Button* spinGachaButton = nullptr;
  engine::GameObject* spinGachaButtonBlackOverlay = nullptr;
  VideoAdsButton* videoAdsButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::UiText* goldText = nullptr;
  engine::UiText* gachaGoldText = nullptr;
  engine::UiText* gachaVideoGoldText = nullptr;
  // The name of the skin the preview wears.
  engine::UiText* skinNameText = nullptr;
  PlayerSkin* playerSkin = nullptr;
  std::map<int, GachaItem*> gachaItems;
  PlayerPrefSO* playerPrefSO = nullptr;
  const SkinCollection* skinCollection = nullptr;
  DynamicPoolSO* dynamicPoolSO = nullptr;
  const AudioSO* gachaAudioSO = nullptr;
  BoolGameEvent* networkSaveMeEvent = nullptr;
  GameEvent* refreshPlayerInfoEvent = nullptr;
  AudioSOGameEvent* playAudioSfxGameEvent = nullptr;
  int lastSpinGachaItem = -1;
  bool isSpinningGacha = false;
  // The skin the last spin unlocked, tagged as new once the spin has shown it; -1 for none.
  int newSkinID = -1;

  void Init() override;
  void OpenMenu() override;
  // Refuses while a spin runs.
  void CloseMenu() override;
  void UpdateLocalization() override;
  // Gold, tiles, the spin button and the preview from the record; the refresh-player-info
  // response. During a spin only the gold: the spin's end refreshes the rest.
  void UpdatePlayerInfo();
  // The spin button's press.
  void OnSpinGachaClick();
  // The video's reward.
  void OnShowAdsSuccess();

  // The ids of the tiles whose highlight shows, in collection order; none while closed.
  std::vector<int> HighlightedSkins() const;

  // A spin stopped by the menu going away (not by closing it), or by opening it again, leaves the
  // menu usable.
  void OnDisable() override;

  // The menu's layout under canvas, hidden: "CloseButton", "SpinButton" (with
  // "SpinGachaButtonBlackOverlay"), "GachaVideoButton", the gold and price labels, the preview
  // character "PreviewCharacter" with its parts (the scene gives it a sprite library and sets
  // its PlayerSkin), and the tile holder "GachaItemHolder". The scene wires the buttons.
  static GachaMenu& Build(engine::Transform& canvas, const MenuArt& art,
                          const std::vector<PreviewPart>& previewParts);

 private:
  void EnableSpinGachaButton(bool isEnable);
  void SetIsSpinningGacha(bool isSpinning);
  void UpdateSpinGachaIem(int id);
  engine::Routine SpinGacha(int winSkinID);
  // A skin for a random highlight: unlike the last one, when there is another to draw.
  int DrawHighlight() const;
  GachaItem* Tile(int id) const;
  void ShowSkinName();

  engine::RoutineHandle spinRoutine;
};

}  // namespace game
