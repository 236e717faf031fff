/*
 * Gives menus their default behaviour: showing and hiding switch the scene object's active state,
 * while closing and opening another menu are announced as events carrying a menu id.
 */
#include "game/ui/Menu.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringVariable.h"

namespace game {

void Menu::Init() {
  if (!HasID()) {
    engine::Log::Error("Menu ID not set: " + gameObject().name());
  }
  isInit = true;
}

void Menu::OpenMenu() {
  gameObject().SetActive(true);
}

void Menu::OpenMenu(std::string_view /*data*/) {
  // A virtual call, so a derived menu that overrides only the plain form is reached from the
  // payload forms too.
  OpenMenu();
}

void Menu::OpenMenu(std::string_view /*data*/, bool /*data2*/) {
  OpenMenu();
}

void Menu::CloseMenu() {
  if (onCloseMenuEvent != nullptr) {
    // A copy: a response may change the id asset while the raise still hands the text around.
    const std::string closing = ID();
    onCloseMenuEvent->Raise(closing);
  }
  gameObject().SetActive(false);
}

void Menu::UpdateLocalization() {}

const std::string& Menu::ID() const {
  // Static because the function returns a reference, which has to stay valid after the call.
  static const std::string kNone;
  return id != nullptr ? id->Value : kNone;
}

bool Menu::HasID() const {
  return id != nullptr && !id->Value.empty();
}

void Menu::OpenAnotherMenu(const StringVariable* anotherMenuID) {
  if (anotherMenuID == nullptr || openMenuEvent == nullptr) {
    engine::Log::Warning("Menu cannot open another menu without its id and channel: " +
                         gameObject().name());
    return;
  }
  const std::string target = anotherMenuID->Value;
  openMenuEvent->Raise(target);
}

}  // namespace game
