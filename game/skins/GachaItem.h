#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/data/SkinModel.h"

namespace engine {
class Button;
class GameObject;
class Transform;
class UiImage;
}  // namespace engine

namespace game {

class BoolGameEvent;
class GameEvent;
class PlayerPrefSO;
struct MenuArt;

// One skin's tile in the gacha, named "GachaItem <skin id>": the skin's picture in colour when
// the player owns it and as a black silhouette otherwise, a highlight (border and background),
// and a button that puts an owned skin on.
class GachaItem : public engine::Component {
 public:
  static constexpr const char* NAME_PREFIX = "GachaItem ";

  engine::UiImage* previewImage = nullptr;
  engine::GameObject* highlightBorder = nullptr;
  engine::GameObject* highlightBg = nullptr;
  engine::Button* button = nullptr;
  // A "NEW!" tag over a skin the last spin unlocked; optional.
  engine::GameObject* newBadge = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  BoolGameEvent* networkSaveMeEvent = nullptr;
  GameEvent* refreshPlayerInfoEvent = nullptr;
  SkinModel skinModel;

  // Shows skin: its picture, owned or locked, tappable, highlighted when worn.
  void Init(const SkinModel& skin);
  void UpdateIsUnlocked();
  // The button takes taps only when asked to and the skin is owned.
  void SetIsInteractable(bool isInteractable);
  void Highlight(bool isShow);
  void ShowNew(bool isShow);
  // Whether the highlight shows now (the tile, and so its menu, is open).
  bool IsHighlighted() const;
  // The tile's tap: wears the skin, saves the record and asks the menus to refresh.
  void OnSkinClick();

  // The tile's layout under parent, hidden: the card, "HighlightBg", "PreviewImage",
  // "HighlightBorder" and "NewBadge". The scene sets the stores and channels and wires the button.
  static GachaItem& Build(engine::Transform& parent, const MenuArt& art);

 private:
  bool Owned() const;
};

}  // namespace game
