#pragma once

#include <string_view>

#include "game/ui/Menu.h"

namespace engine {
class Transform;
class UiText;
}  // namespace engine

namespace game {

class PlayerPrefSO;
struct MenuArt;

// The review prompt, over the level-complete menu. Either answer ends the prompts for good; yes
// also opens the game's store page. Closed any other way, it comes again at the next chance.
class AskReviewMenu : public Menu {
 public:
  static constexpr std::string_view STORE_ADDRESS = "market://details?id=";

  PlayerPrefSO* playerPrefSO = nullptr;

  void OnYesClick();
  void OnNoClick();
  void UpdateLocalization() override;

  // Builds the prompt under canvas, hidden: "ReviewYesButton", "ReviewNoButton".
  static AskReviewMenu& Build(engine::Transform& canvas, const MenuArt& art);

 private:
  void StopAsking();
  engine::UiText* titleText = nullptr;
  engine::UiText* messageText = nullptr;
  engine::UiText* yesText = nullptr;
  engine::UiText* noText = nullptr;
};

}  // namespace game
