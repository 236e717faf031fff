#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/skyleap/JumpPlanner.h"
#include "engine/app/EngineSystem.h"
#include "engine/math/Vector2.h"

namespace game {
class GameSceneBuilder;
}

namespace app {

class ScreenPointer;

// The bot. It plays through the screen like a player: presses on the play field, holds, lets go,
// and clicks the menus' buttons by name. Each hold is chosen from the laid-out row and the
// physics (gravity, the capsule, the jump speed, the movers' motion) so that the character comes
// down on the middle of the next roof, or of a roof further on when that landing is safe even
// half a frame early or late. While continuous it plays on by itself: the start button, every jump,
// the level-complete menu's next button, and after a fall the game-over menu's restart. Single
// jumps (JumpTo, Fall) are asked for by the automation console.
//
// It acts after each frame's work (EndFrame); what it injects is seen by the next frame.
class AutoPlayer : public engine::EngineSystem {
 public:
  // Buildings further than this many ahead are never aimed at.
  static constexpr int MAX_BUILDINGS_AHEAD = 4;
  // How far inside the roof's edges a landing must come down, and its slide end, to count as
  // safe, in world units.
  static constexpr float SAFE_MARGIN = 0.1f;
  // How long the bot waits on a roof for a mover to come where a jump is safe before it jumps
  // at the roof with the most room all the same; less when the view's left edge, which the
  // camera's drift brings closer, would reach the character before the jump is over.
  static constexpr float MAX_WAIT_SECONDS = 4.5f;
  // Long enough for the movers to come round once (a band of 4 units at 2.5 units a second):
  // a jump as good as the best seen while waiting so long will do.
  static constexpr float MOVER_CYCLE_SECONDS = 3.3f;
  // While charging or waiting, the aim is looked at again every this many frames.
  static constexpr int REPLAN_FRAMES = 5;

  AutoPlayer(game::GameSceneBuilder& scene, ScreenPointer& pointer);

  void SetContinuous(bool on) { continuous_ = on; }
  bool continuous() const { return continuous_; }

  // One jump that comes down on building `index` (the current one or further on), or into the
  // gap right of the current roof. False, with the reason, when the character cannot jump now
  // (not in a run, not standing or charging, no such building, out of reach).
  bool JumpTo(int index, std::string& why);
  bool Fall(std::string& why);
  // A single jump asked for is still charging or flying.
  bool busy() const { return mode_ != Mode::None || released_; }

  // Counts for the tests: runs begun, falls, levels completed, jumps made.
  struct Stats {
    int starts = 0;
    int falls = 0;
    int completes = 0;
    int jumps = 0;
  };
  const Stats& stats() const { return stats_; }

  engine::SystemOrder order() const override { return engine::SystemOrder::Bot; }
  void EndFrame(engine::Engine& engine) override;

 private:
  enum class Mode { None, Target, Gap };
  void PressButtons();
  void Play();
  std::vector<JumpPlanner::Roof> RoofsAround(int from, int to) const;
  JumpPlanner::Body PlayerBody() const;
  int StandingOn() const;
  int CurrentIndex() const;
  // What the next jump aims at: the furthest roof (up to MAX_BUILDINGS_AHEAD ahead) that a jump
  // charged no less than `earliest` seconds comes down on safely even a frame early or late;
  // with none safe, the one with the most room. A charge c is let go (c - earliest) seconds from
  // now and flies `lag` physics steps after that. The room of the roof `kept` (the aim so far)
  // is reported as well.
  struct Plan {
    int target = -1;
    float worst = -1e9f;
    bool safe = false;
    float keptWorst = -1e9f;
  };
  Plan ChoosePlan(int current, float earliest, int lag, int kept = -1) const;
  std::optional<float> MissNow(float charge) const;
  // Seconds the character may still wait on its roof before the view's left edge would reach it
  // during a full charge.
  float WaitLeft() const;
  // Whether a jump let go now comes back down safely on the roof it leaves.
  bool LandsBackSafely(float charge) const;
  bool Begin(Mode mode, int index, std::string& why);
  void Click(const char* name);
  // The bot's own finger on the play field: it lifts only what it put down, so a press made by
  // the console is left alone.
  void Hold();
  void Lift();

  game::GameSceneBuilder& scene_;
  ScreenPointer& pointer_;
  JumpPlanner planner_;
  bool continuous_ = false;
  Mode mode_ = Mode::None;
  int target_ = -1;
  // The finger was lifted for the planned jump; it ends when the character rests or falls.
  bool released_ = false;
  // The jump was asked for (JumpTo, Fall): its aim is kept.
  bool asked_ = false;
  std::optional<float> chargeStart_;
  // Since when the character has stood waiting for a safe jump, and the most room a jump
  // offered meanwhile.
  std::optional<float> waitingSince_;
  float bestWaitingRoom_ = -1e9f;
  bool holding_ = false;
  // A click being made: pressed this frame, released on the next.
  std::optional<engine::Vector2> clickAt_;
  int lastGameState_ = -1;
  Stats stats_;
};

}  // namespace app
