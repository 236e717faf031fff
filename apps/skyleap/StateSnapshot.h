#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace engine {
class UiSystem;
}

namespace game {
class GameSceneBuilder;
}

namespace app {

class AutoPlayer;

// The game as the automation console prints it: one JSON object per `state`, its keys in a fixed
// order so that later additions only append. Positions are world units, except the widgets',
// which are screen pixels with the origin at the bottom-left.
//   frame, time, game_state ("Pending" / "InGame" / "GameOver"), current_stage, can_revive,
//   player {state, x, y, vx, vy, score, current_building, confirmed_building},
//   camera {x, y},
//   buildings [{index, x, y, type, is_last, roof_y, left, right}],
//   menus (open ids, bottom to top), texts {object name: text} of every visible label (a name
//   seen again gets "#2", "#3", ...), widgets [{name, x, y, w, h, interactable}],
//   log [{level, text}] (the lines since the last state),
//   user {gold, unlocked_stage, current_skin_id, skins}, preferences {sfx_volume, bgm_volume,
//   language, can_ask_to_review, has_local_unsaved_changes}, autoplay, audio {bgm, sfx},
//   backdrop {kind: {placed, last_x}}, popups (the texts of the score popups showing),
//   frame_ms {last, max} (wall time of the frames' work: the last frame that ended, the longest
//   since the last state),
//   skins {worn (the id of the skin the character shows), owned, spinning, highlighted (ids)}
class StateSnapshot {
 public:
  static nlohmann::ordered_json Take(const game::GameSceneBuilder& scene, engine::UiSystem& ui,
                                     const AutoPlayer* bot, const std::vector<engine::LogLine>& log,
                                     const engine::FrameTimes& frameTimes);

  static const char* GameStateName(int state);
  static const char* PlayerStateName(int state);
  static const char* BuildingTypeName(int type);
};

}  // namespace app
