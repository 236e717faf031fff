#pragma once

#include <string_view>

#include "game/ui/Menu.h"

namespace engine {
class Button;
class Transform;
class UiText;
}  // namespace engine

namespace game {

struct MenuArt;

// The message box: shows a text that is already localized and, when the caller allows it, a
// close button. Opened with the menu-with-data channel (id, text, may close).
class MessageMenu : public Menu {
 public:
  using Menu::OpenMenu;

  // Shows the message.
  engine::UiText* messageText = nullptr;
  // Closes the message box; its scene object is shown only when the box may be closed.
  engine::Button* closeButton = nullptr;

  // Opens the box with message; the close button's object is shown, and the back key closes the
  // box, iff canClose.
  void OpenMenu(std::string_view message, bool canClose) override;

  // Builds the box under canvas, hidden: "MessageText" and "CloseButton", which closes it.
  static MessageMenu& Build(engine::Transform& canvas, const MenuArt& art);
};

}  // namespace game
