#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Font;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class GameEvent;
class PlayerPrefSO;

// The sound switch: one press turns music and sound effects off together (effects at exactly 1)
// or on together (any other effects volume), stores both and announces both channels.
class SoundButton : public engine::Component {
 public:
  PlayerPrefSO* playerPrefSO = nullptr;
  // Shown while sound is on / off.
  engine::GameObject* onIcon = nullptr;
  engine::GameObject* offIcon = nullptr;
  // Raised after a press, effects first; the audio manager's UpdateSfxVolume / UpdateBgmVolume
  // respond.
  GameEvent* updateSfxVolumeEvent = nullptr;
  GameEvent* updateBgmVolumeEvent = nullptr;

  // Shows the icon of the stored volume; the menu holding the switch calls it from its Init.
  void Init();
  // The button's press.
  void OnClick();
  // A switch shown again catches up with a press made on another switch meanwhile.
  void OnEnable() override { UpdateImage(); }

  // The art of a sound switch.
  struct Art {
    const engine::Sprite* background = nullptr;  // ui/button_round
    const engine::Sprite* onIcon = nullptr;      // ui/icon_sound_on
    const engine::Sprite* offIcon = nullptr;     // ui/icon_sound_off
  };
  // Builds a round switch named name (children "OnIcon", "OffIcon") of size x size canvas
  // units at the parent's centre, its press wired to OnClick. The caller places it and sets
  // the preference store and the channels.
  static SoundButton& Build(engine::Transform& parent, const Art& art, float size = 160.0f,
                            const char* name = "SoundButton");

 private:
  void UpdateImage();
};

}  // namespace game
