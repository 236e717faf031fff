#include "game/ui/MessageMenu.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace game {

void MessageMenu::OpenMenu(std::string_view message, bool canClose) {
  OpenMenu();
  if (messageText != nullptr) {
    messageText->SetText(std::string(message));
  } else {
    engine::Log::Warning("Message box without a text label: " + std::string(message));
  }
  if (closeButton != nullptr) {
    closeButton->gameObject().SetActive(canClose);
  }
}

}  // namespace game
