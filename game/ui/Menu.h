#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace game {

class AudioSO;
class StringGameEvent;
class StringVariable;

// Base of every menu: a component on the menu's own scene object under the UI. The menu manager
// registers it by its id, hides it and calls Init once, then opens and closes it on request.
// A menu that closes itself announces it on onCloseMenuEvent, which takes it off the manager's
// stack. A derived menu that overrides one OpenMenu form adds `using Menu::OpenMenu;` so the
// other forms stay visible (the manager calls them through Menu either way).
class Menu : public engine::Component {
 public:
  // The menu id; the manager registers and addresses the menu by its Value. Set with the scene.
  StringVariable* id = nullptr;
  // The menu-closed channel, raised with the id whenever the menu closes.
  StringGameEvent* onCloseMenuEvent = nullptr;
  // The open-menu channel, raised by OpenAnotherMenu.
  StringGameEvent* openMenuEvent = nullptr;
  // Played on the manager's sound channel when the manager opens / closes the menu; may be empty.
  const AudioSO* openMenuAudioSO = nullptr;
  const AudioSO* closeMenuAudioSO = nullptr;
  // Whether the back key may close this menu while it is the top menu.
  bool canCloseWithAndroidBackButton = false;

  // Reports a missing id and marks the menu initialised; derived menus do their one-time set-up.
  virtual void Init();
  // Shows the menu's scene object; derived menus fill their content.
  virtual void OpenMenu();
  // The payload forms ignore the payload in the base and call OpenMenu().
  virtual void OpenMenu(std::string_view data);
  virtual void OpenMenu(std::string_view data, bool data2);
  // Announces the close on onCloseMenuEvent, then hides the menu's scene object. A derived menu
  // may refuse (not call the base) and then stays open.
  virtual void CloseMenu();
  // Called when the language changed; nothing in the base.
  virtual void UpdateLocalization();

  // id's Value, or empty while no id is set.
  const std::string& ID() const;
  bool CanCloseWithAndroidBackButton() const { return canCloseWithAndroidBackButton; }
  // True when an id with a non-empty value is set.
  bool HasID() const;
  bool IsInit() const { return isInit; }

  // Asks for another menu on openMenuEvent; this menu stays open underneath.
  void OpenAnotherMenu(const StringVariable* anotherMenuID);

 protected:
  bool isInit = false;
};

}  // namespace game
